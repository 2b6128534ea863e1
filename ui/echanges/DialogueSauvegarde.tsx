// The passphrase dialog of the encrypted backup, in export or restore mode. It checks the length
// itself; the work is handed in and either closes the dialog or raises the text to show.
import { type FormEvent, useId, useState } from 'react';
import { messageErreur } from '../domain/erreurs';
import { erreurPhrase } from './fluxEchanges';
import { Dialogue } from '../commun/Dialogue';

export type ModeSauvegarde = 'export' | 'restauration';

interface Proprietes {
  mode: ModeSauvegarde;
  /** Restore mode: an empty file makes the confirmation do nothing. */
  fichierVide?: boolean;
  confirmer: (phrase: string) => Promise<void>;
  annuler: () => void;
}

export function DialogueSauvegarde({ mode, fichierVide = false, confirmer, annuler }: Proprietes) {
  const [phrase, setPhrase] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);
  const id = useId();
  const titre = mode === 'export' ? 'Exporter une sauvegarde chiffrée' : 'Restaurer une sauvegarde chiffrée';

  async function valider(e: FormEvent) {
    e.preventDefault();
    if (enCours || (mode === 'restauration' && fichierVide)) return;
    const faute = erreurPhrase(phrase);
    if (faute) {
      setErreur(faute);
      return;
    }
    setEnCours(true);
    try {
      await confirmer(phrase);
    } catch (err) {
      setErreur(messageErreur(err));
      setEnCours(false);
    }
  }

  return (
    <Dialogue nom={titre} fermer={enCours ? undefined : annuler} className="carte modal dialogue-sauvegarde">
      <form onSubmit={(e) => void valider(e)} noValidate>
        <h2>{titre}</h2>
        <p className="texte-dialogue">
          Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase
          secrète.
        </p>
        <label className="champ" htmlFor={`${id}-phrase`}>
          <span className="libelle">Phrase secrète *</span>
          <input
            id={`${id}-phrase`}
            type="password"
            autoComplete={mode === 'export' ? 'new-password' : 'current-password'}
            placeholder="6 caractères minimum"
            value={phrase}
            aria-invalid={erreur !== ''}
            aria-describedby={erreur ? `${id}-erreur` : undefined}
            onChange={(e) => {
              setPhrase(e.target.value);
              setErreur('');
            }}
          />
        </label>
        {erreur && (
          <p id={`${id}-erreur`} className="ligne-erreur" role="alert">
            {erreur}
          </p>
        )}
        {enCours && (
          <p className="texte-attente" role="status">
            {mode === 'export' ? 'Chiffrement en cours…' : 'Déchiffrement en cours…'}
          </p>
        )}
        <div className="actions-modal">
          <button type="button" className="bouton" onClick={annuler} disabled={enCours}>
            Annuler
          </button>
          <button type="submit" className="bouton principal" disabled={enCours}>
            {mode === 'export' ? 'Chiffrer et enregistrer' : 'Déchiffrer et restaurer'}
          </button>
        </div>
      </form>
    </Dialogue>
  );
}
