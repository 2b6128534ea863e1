// The passphrase typed twice when switching the automatic backups on. The key is derived from it
// once and kept; the phrase itself is kept nowhere, so it is the one needed to restore.
import { type FormEvent, useId, useState } from 'react';
import { Dialogue } from '../commun/Dialogue';
import { messageErreur } from '../domain/erreurs';
import { erreurPhrase } from './fluxEchanges';

export const MESSAGE_PHRASES_DIFFERENTES = 'Les deux phrases secrètes ne sont pas identiques.';

interface Proprietes {
  confirmer: (phrase: string) => Promise<void>;
  annuler: () => void;
}

export function DialogueActivationSauvegardeAuto({ confirmer, annuler }: Proprietes) {
  const [phrase, setPhrase] = useState('');
  const [repetee, setRepetee] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);
  const id = useId();

  async function valider(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    const faute = erreurPhrase(phrase) ?? (phrase !== repetee ? MESSAGE_PHRASES_DIFFERENTES : undefined);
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
    <Dialogue
      nom="Activer les sauvegardes automatiques"
      fermer={enCours ? undefined : annuler}
      className="carte modal dialogue-sauvegarde"
    >
      <form onSubmit={(e) => void valider(e)} noValidate>
        <h2>Activer les sauvegardes automatiques</h2>
        <p className="texte-dialogue">
          Cette phrase secrète chiffre chaque sauvegarde (AES-256-GCM). Elle n’est pas conservée : notez-la,
          elle sera demandée pour restaurer.
        </p>
        <label className="champ" htmlFor={`${id}-phrase`}>
          <span className="libelle">Phrase secrète *</span>
          <input
            id={`${id}-phrase`}
            type="password"
            autoComplete="new-password"
            placeholder="6 caractères minimum"
            value={phrase}
            onChange={(e) => setPhrase(e.target.value)}
          />
        </label>
        <label className="champ" htmlFor={`${id}-repetee`}>
          <span className="libelle">Confirmer la phrase secrète *</span>
          <input
            id={`${id}-repetee`}
            type="password"
            autoComplete="new-password"
            value={repetee}
            onChange={(e) => setRepetee(e.target.value)}
          />
        </label>
        {erreur && (
          <p className="erreur" role="alert">
            {erreur}
          </p>
        )}
        <div className="rangee-boutons">
          <button type="button" className="bouton" onClick={annuler} disabled={enCours}>
            Annuler
          </button>
          <button type="submit" className="bouton principal" disabled={enCours}>
            {enCours ? 'Préparation de la clé…' : 'Activer'}
          </button>
        </div>
      </form>
    </Dialogue>
  );
}
