// The conflict dialog: over whatever is open while conflicts wait, always on the first one. Shows
// both versions field by field, in the module's order with amounts as money, and stores the
// owner's choice; "Reporter" (or Escape, the Back key) drops the whole list, changes nothing and
// says so.
import { useState, useSyncExternalStore } from 'react';
import { messageErreur } from '../domain/erreurs';
import {
  abonnerConflits,
  type ChoixConflit,
  conflitsEnAttente,
  reporterConflits,
  resoudreConflit,
  type ResolutionCollaborateur,
  retirerPremierConflit,
} from '../store/conflits';
import type { BaseTekvor } from '../store/db';
import { Dialogue } from '../commun/Dialogue';
import {
  badgeConflit,
  lignesConflit,
  messageReport,
  NOM_DIALOGUE_CONFLIT,
  nomModuleConflit,
  titreConflit,
  versionAffichee,
} from './presentationConflit';

interface Proprietes {
  db: BaseTekvor;
  /** The currency amounts are shown in. */
  devise: string;
  utilisateur: string;
  signaler: (message: string) => void;
  surDonneesModifiees: () => void;
  /**
   * A collaborator device with an open Wi-Fi session resolves its Wi-Fi conflicts through the
   * server; absent here, so every conflict is resolved on this device.
   */
  resolutionCollaborateur?: ResolutionCollaborateur;
}

export function DialogueConflit({
  db,
  devise,
  utilisateur,
  signaler,
  surDonneesModifiees,
  resolutionCollaborateur,
}: Proprietes) {
  const liste = useSyncExternalStore(abonnerConflits, conflitsEnAttente);
  const [enCours, setEnCours] = useState(false);
  const conflit = liste[0];
  if (!conflit) return null;

  async function choisir(choix: ChoixConflit) {
    if (!conflit || enCours) return;
    setEnCours(true);
    try {
      const r =
        conflit.source === 'wifi' && resolutionCollaborateur
          ? await resolutionCollaborateur(conflit, choix)
          : await resoudreConflit(db, conflit, choix, utilisateur);
      retirerPremierConflit(conflit);
      surDonneesModifiees();
      signaler(r.message);
    } catch (e) {
      signaler(`Résolution impossible : ${messageErreur(e)}`);
    } finally {
      setEnCours(false);
    }
  }

  // Setting the conflicts aside changes nothing, and says so.
  function reporter() {
    const n = conflitsEnAttente().length;
    reporterConflits();
    if (n > 0) signaler(messageReport(n));
  }

  const lignes = lignesConflit(conflit, devise);
  const action = conflit.groupe !== undefined;
  return (
    <Dialogue
      nom={NOM_DIALOGUE_CONFLIT}
      fermer={enCours ? undefined : reporter}
      className="carte modal dialogue-conflit"
      selecteurFocus=".bouton.principal"
      cleFocus={enCours ? '' : `${conflit.table}:${conflit.id}:${liste.length}`}
    >
      <div className="entete-conflit">
        <div>
          <h2>{titreConflit(liste.length)}</h2>
          <p className="sous-titre-conflit">
            Module : {nomModuleConflit(conflit)} · Fiche {conflit.id.slice(0, 12)} ·{' '}
            <span className={`badge-conflit ${conflit.source === 'wifi' ? 'wifi' : 'paquet'}`}>
              {badgeConflit(conflit)}
            </span>
          </p>
        </div>
        <button type="button" className="bouton petit" onClick={reporter} disabled={enCours}>
          Reporter
        </button>
      </div>
      {action ? (
        <p>
          Cette fiche a été modifiée ailleurs pendant une action qui portait sur plusieurs fiches (un
          encaissement, une pièce posée…). Rien de cette action n&apos;a été enregistré : prenez la version à
          jour, puis refaites l&apos;action si besoin.
        </p>
      ) : (
        <p>
          Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et
          choisissez la version à conserver : aucune donnée n&apos;est écrasée silencieusement.
        </p>
      )}
      <div className="defilement-conflit">
        <table className="tableau-conflit">
          <thead>
            <tr>
              <th scope="col">Champ</th>
              <th scope="col">Ma version locale (v{versionAffichee(conflit.local)})</th>
              <th scope="col">Version distante / Maître (v{versionAffichee(conflit.distant)})</th>
            </tr>
          </thead>
          <tbody>
            {lignes.map((l) => (
              <tr key={l.cle} className={l.differente ? 'difference' : undefined}>
                <th scope="row">{l.libelle}</th>
                <td>{l.local}</td>
                <td>{l.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="actions-modal">
        <button
          type="button"
          className={action ? 'bouton principal' : 'bouton'}
          onClick={() => void choisir('distant')}
          disabled={enCours}
        >
          Prendre la version distante
        </button>
        {/* An action over several records is never forced: its figures were read before the other change. */}
        {!action && (
          <button
            type="button"
            className="bouton principal"
            onClick={() => void choisir('local')}
            disabled={enCours}
          >
            Garder ma version locale
          </button>
        )}
      </div>
    </Dialogue>
  );
}
