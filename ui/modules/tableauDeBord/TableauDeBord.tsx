// The home screen's figures: what waits, what is owed, what is running out, today's cash and the
// last backup; every line opens the list it counts, and a code typed or scanned opens its record.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Enregistrement } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import type { ProfilStructure } from '../../domain/profilStructure';
import { messageErreur } from '../../domain/erreurs';
import { messageCodeInconnu } from '../../domain/tableauDeBord/code';
import type { FiltreListe } from '../../domain/tableauDeBord/filtres';
import { messageAppareilPret } from '../../domain/tableauDeBord/message';
import { etatSauvegardeAffiche, type EtatSauvegardeAffiche } from '../../domain/tableauDeBord/sauvegarde';
import { useDonnees } from '../../donnees/ContexteDonnees';
import { envoyerWhatsApp } from '../../documents/sorties/whatsapp';
import type { ResultatSortie } from '../../documents/types';
import type { EtatSauvegarde } from '../../store/etatSauvegarde';
import type { OuvrirModule } from '../ecran/intention';
import { BlocAttente } from './BlocAttente';
import { BlocCaisse } from './BlocCaisse';
import { BlocCreances } from './BlocCreances';
import { BlocSauvegarde } from './BlocSauvegarde';
import { BlocStock } from './BlocStock';
import { ChampScanner } from './ChampScanner';
import { chercherParCode } from '../ecran/chercherParCode';
import { useRafaleScanner } from './useRafaleScanner';
import { useTableauDeBord } from './useTableauDeBord';
import './tableauDeBord.css';

const DEF_TICKETS = trouverModule('module1')!;
const DEF_ARTICLES = trouverModule('module3')!;
const DEF_CAISSE = trouverModule('module5')!;
const DEF_CLIENTS = trouverModule('module4')!;
const ORDRE_MODES = DEF_CAISSE.champs.find((c) => c.cle === 'mode_paiement')?.options ?? [];

/** How often the backup's age is read again while home is on show. */
const INTERVALLE_SAUVEGARDE_MS = 60_000;

const maintenantReel = () => new Date();

export interface ProprietesTableauDeBord {
  readonly profil: ProfilStructure;
  readonly ouvrirModule: OuvrirModule;
  /** This PC's backup state; absent on a phone, whose records are backed up on the PC. */
  readonly lireSauvegarde?: () => Promise<EtatSauvegarde>;
  /** Opens where a backup is made, for a role that may. */
  readonly ouvrirSauvegarde?: () => void;
  readonly maintenant?: () => Date;
  readonly envoyerWhatsApp?: (texte: string, numero?: string, parDefaut?: string) => Promise<ResultatSortie>;
}

function useEtatSauvegarde(lire: (() => Promise<EtatSauvegarde>) | undefined, maintenant: () => Date) {
  const [etat, setEtat] = useState<EtatSauvegardeAffiche | null>(null);
  // The latest reader: the shell hands a new function at each render.
  const lecteur = useRef(lire);
  lecteur.current = lire;
  const present = lire !== undefined;
  useEffect(() => {
    if (!present) return;
    let actif = true;
    const relire = () =>
      (lecteur.current?.() ?? Promise.resolve({})).then(
        (e) => actif && setEtat(etatSauvegardeAffiche(e, maintenant())),
        () => actif && setEtat(etatSauvegardeAffiche({}, maintenant())),
      );
    void relire();
    const minuterie = setInterval(relire, INTERVALLE_SAUVEGARDE_MS);
    return () => {
      actif = false;
      clearInterval(minuterie);
    };
  }, [present, maintenant]);
  return etat;
}

export function TableauDeBord(p: ProprietesTableauDeBord) {
  const acces = useDonnees();
  const maintenant = p.maintenant ?? maintenantReel;
  const envoyer = p.envoyerWhatsApp ?? envoyerWhatsApp;
  const { devise } = p.profil;
  const t = useTableauDeBord({ acces, maintenant, ordreModes: ORDRE_MODES });
  const sauvegarde = useEtatSauvegarde(p.lireSauvegarde, maintenant);
  const [message, setMessage] = useState<{ texte: string; erreur: boolean } | null>(null);

  const { ouvrirModule } = p;
  const filtrer = (moduleId: string, filtre: FiltreListe) =>
    ouvrirModule(moduleId, { type: 'filtre', filtre });
  const ouvrir = (moduleId: string) => (e: Enregistrement) =>
    ouvrirModule(moduleId, { type: 'fiche', id: String(e.id) });

  const ouvrirCode = useCallback(
    async (code: string): Promise<boolean> => {
      try {
        for (const def of [DEF_TICKETS, DEF_ARTICLES]) {
          const trouve = await chercherParCode(acces, def, code);
          if (trouve) {
            ouvrirModule(def.id, { type: 'fiche', id: String(trouve.id) });
            return true;
          }
        }
        setMessage({ texte: messageCodeInconnu(code), erreur: true });
      } catch (e) {
        setMessage({ texte: `Lecture des fiches impossible : ${messageErreur(e)}`, erreur: true });
      }
      return false;
    },
    [acces, ouvrirModule],
  );
  useRafaleScanner((code) => void ouvrirCode(code));

  async function prevenir(ticket: Enregistrement) {
    try {
      const clientId = typeof ticket.client_id === 'string' ? ticket.client_id : '';
      let telephone: string | undefined;
      if (clientId !== '') {
        const lus = acces.lireParIds
          ? (await acces.lireParIds(DEF_CLIENTS.table, [clientId])).trouves
          : (await acces.lire(DEF_CLIENTS.table)).filter((c) => c.id === clientId);
        telephone = typeof lus[0]?.telephone === 'string' ? lus[0].telephone : undefined;
      }
      const parDefaut =
        typeof p.profil.whatsappParDefaut === 'string' ? p.profil.whatsappParDefaut : undefined;
      const r = await envoyer(
        messageAppareilPret(ticket, p.profil.nomOrganisme, devise),
        telephone,
        parDefaut,
      );
      setMessage({ texte: r.message ?? '', erreur: !r.ok });
    } catch (e) {
      setMessage({ texte: `Impossible de préparer le message : ${messageErreur(e)}`, erreur: true });
    }
  }

  const erreur = t.erreur;
  const pret =
    t.attente !== null &&
    t.stockBas !== null &&
    t.caisseDuJour !== null &&
    (p.lireSauvegarde === undefined || sauvegarde !== null);
  return (
    <div className="tableau-de-bord" aria-busy={!pret} data-pret={pret}>
      <ChampScanner onCode={ouvrirCode} />
      {message && message.texte !== '' && (
        <p
          className={message.erreur ? 'ligne-erreur' : 'ligne-info'}
          role={message.erreur ? 'alert' : 'status'}
        >
          {message.texte}
        </p>
      )}
      {erreur && (
        <p className="ligne-erreur" role="alert">
          {erreur}
        </p>
      )}
      <div className="grille-tableau">
        <BlocAttente
          groupes={t.attente}
          onFiltrer={(statut) => filtrer(DEF_TICKETS.id, { type: 'statut', statut })}
          onOuvrir={ouvrir(DEF_TICKETS.id)}
          onWhatsApp={(ticket) => void prevenir(ticket)}
        />
        <BlocCreances
          creances={t.creances}
          devise={devise}
          onFiltrer={() => filtrer(DEF_TICKETS.id, { type: 'soldeDu' })}
          onOuvrir={ouvrir(DEF_TICKETS.id)}
        />
        <BlocStock
          stock={t.stockBas}
          onFiltrer={() => filtrer(DEF_ARTICLES.id, { type: 'stockBas' })}
          onOuvrir={ouvrir(DEF_ARTICLES.id)}
        />
        <BlocCaisse
          caisse={t.caisseDuJour}
          devise={devise}
          onFiltrer={(mode) =>
            filtrer(
              DEF_CAISSE.id,
              mode === undefined ? { type: 'jour', date: t.jour } : { type: 'jour', date: t.jour, mode },
            )
          }
        />
        {p.lireSauvegarde && <BlocSauvegarde etat={sauvegarde} onOuvrir={p.ouvrirSauvegarde} />}
      </div>
    </div>
  );
}
