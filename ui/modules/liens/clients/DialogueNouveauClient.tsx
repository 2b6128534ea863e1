// "Nouveau client" from the ticket form: name, phone and district, saved as a module 4 client
// without leaving the ticket, which then carries it. A client that may already be on file is
// shown first, to be chosen instead.
import { useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import { appliquerCalculs, type Enregistrement } from '../../../domain/definition';
import { trouverModule } from '../../../domain/definitions';
import { messageErreur } from '../../../domain/erreurs';
import { doublonsClient } from '../../../domain/liens/doublonsClients';
import { TABLE_CLIENTS } from '../../../domain/liens/fusionClients';
import { useDonnees } from '../../../donnees/ContexteDonnees';
import { valeursNouvelles } from '../../formulaire/valeursInitiales';
import { validerValeurs } from '../../formulaire/validation';
import { ListeDoublons } from './ListeDoublons';

const CHAMPS = [
  { cle: 'nom_complet', libelle: 'Nom / Entreprise / TPE', type: 'text' },
  { cle: 'telephone', libelle: 'Téléphone / WhatsApp', type: 'tel' },
  { cle: 'quartier_zone', libelle: 'Quartier / Site', type: 'text' },
] as const;

type Cle = (typeof CHAMPS)[number]['cle'];

export function DialogueNouveauClient(p: {
  readonly nomInitial: string;
  readonly indicatif: string;
  readonly clients: readonly Enregistrement[];
  readonly fermer: () => void;
  readonly choisir: (client: Enregistrement) => void;
}) {
  const acces = useDonnees();
  const [valeurs, setValeurs] = useState<Record<Cle, string>>({
    nom_complet: p.nomInitial.trim(),
    telephone: '',
    quartier_zone: '',
  });
  const [messages, setMessages] = useState<Partial<Record<string, string>>>({});
  const [doublons, setDoublons] = useState<Enregistrement[] | null>(null);
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);

  async function enregistrer(malgreDoublons: boolean) {
    const def = trouverModule('module4')!;
    const record = appliquerCalculs(def, { ...valeursNouvelles(def, null), ...valeurs });
    const refus = validerValeurs(def, record);
    const propres = Object.fromEntries(CHAMPS.filter((c) => refus[c.cle]).map((c) => [c.cle, refus[c.cle]]));
    setMessages(propres);
    if (Object.keys(propres).length > 0) return;
    if (!malgreDoublons) {
      const trouves = doublonsClient(record, p.clients, p.indicatif);
      if (trouves.length > 0) return setDoublons(trouves);
    }
    setEnCours(true);
    try {
      const r = await acces.enregistrer(TABLE_CLIENTS, { ...record, est_exemple: false });
      if (r.ok && r.record) return p.choisir(r.record);
      setErreur(r.message || 'Client non enregistré.');
    } catch (e) {
      setErreur(`Client non enregistré : ${messageErreur(e)}`);
    } finally {
      setEnCours(false);
    }
  }

  return (
    <Dialogue nom="Nouveau client" fermer={p.fermer} classeFond="fond-dialogue" className="boite-dialogue">
      <form
        className="nouveau-client"
        noValidate
        onSubmit={(e) => {
          // The ticket form around must not be saved by this one's Enter.
          e.preventDefault();
          e.stopPropagation();
          void enregistrer(false);
        }}
      >
        <h3>Nouveau client</h3>
        {CHAMPS.map((c) => (
          <label key={c.cle} className="champ-nouveau-client">
            <span>{c.libelle} *</span>
            <input
              type={c.type}
              name={c.cle}
              autoComplete="off"
              value={valeurs[c.cle]}
              aria-invalid={messages[c.cle] ? true : undefined}
              onChange={(e) => {
                setValeurs((v) => ({ ...v, [c.cle]: e.target.value }));
                setDoublons(null);
              }}
            />
            {messages[c.cle] && <span className="champ-message">{messages[c.cle]}</span>}
          </label>
        ))}
        {doublons && (
          <ListeDoublons doublons={doublons} libelleOuvrir="Choisir ce client" ouvrir={p.choisir} />
        )}
        {erreur && (
          <p className="champ-message" role="alert">
            {erreur}
          </p>
        )}
        <div className="boutons-dialogue">
          <button type="button" className="bouton" onClick={p.fermer}>
            Annuler
          </button>
          {doublons ? (
            <button
              type="button"
              className="bouton principal"
              disabled={enCours}
              onClick={() => void enregistrer(true)}
            >
              Enregistrer quand même
            </button>
          ) : (
            <button type="submit" className="bouton principal" disabled={enCours}>
              Créer le client
            </button>
          )}
        </div>
      </form>
    </Dialogue>
  );
}
