// The confirmation asked before a deletion, naming what would be deleted.
import { Dialogue } from '../../commun/Dialogue';

interface ProprietesDialogueSuppression {
  /** What would be deleted: the selection's size, the record view's record or a record's identifier. */
  readonly texte: string;
  readonly onAnnuler: () => void;
  readonly onConfirmer: () => void;
}

export function DialogueSuppression({ texte, onAnnuler, onConfirmer }: ProprietesDialogueSuppression) {
  return (
    <Dialogue
      nom="Confirmer la suppression"
      fermer={onAnnuler}
      classeFond="fond-dialogue"
      className="boite-dialogue"
    >
      <h3>Confirmer la suppression</h3>
      <p>
        Voulez-vous supprimer définitivement {texte} ? Cette opération est enregistrée dans le journal d'audit
        SHA-256.
      </p>
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={onAnnuler}>
          Annuler
        </button>
        <button type="button" className="bouton danger" onClick={onConfirmer}>
          Confirmer la suppression
        </button>
      </div>
    </Dialogue>
  );
}
