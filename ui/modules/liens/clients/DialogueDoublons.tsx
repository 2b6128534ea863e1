// Asked when a client being saved looks like one already on file: open the existing record
// instead, save anyway, or go back to the form.
import { Dialogue } from '../../../commun/Dialogue';
import type { Enregistrement } from '../../../domain/definition';
import { ListeDoublons } from './ListeDoublons';
import './clients.css';

export function DialogueDoublons(p: {
  readonly doublons: readonly Enregistrement[];
  readonly ouvrir: (client: Enregistrement) => void;
  readonly enregistrerQuandMeme: () => void;
  readonly fermer: () => void;
}) {
  return (
    <Dialogue
      nom="Ce client existe peut-être déjà"
      fermer={p.fermer}
      classeFond="fond-dialogue"
      className="boite-dialogue"
    >
      <ListeDoublons doublons={p.doublons} libelleOuvrir="Ouvrir la fiche existante" ouvrir={p.ouvrir} />
      <div className="boutons-dialogue doublons-boutons">
        <button type="button" className="bouton" onClick={p.fermer}>
          Annuler
        </button>
        <button type="button" className="bouton principal" onClick={p.enregistrerQuandMeme}>
          Enregistrer quand même
        </button>
      </div>
    </Dialogue>
  );
}
