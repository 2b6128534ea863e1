// The phone action sheet of one record: open, edit, the record sheet's documents and delete,
// under a bar that names the record. A press on the backdrop closes it.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { Dialogue } from '../../commun/Dialogue';
import { identifiantAffiche } from './liste';

interface ProprietesFeuille {
  readonly definition: DefinitionModule;
  readonly enregistrement: Enregistrement;
  readonly peutEcrire: boolean;
  readonly peutSupprimer: boolean;
  readonly onFermer: () => void;
  readonly onOuvrir: () => void;
  readonly onModifier: () => void;
  /** Asks to delete the record, named by its display identifier. */
  readonly onSupprimer: (texte: string) => void;
  /** The record sheet in the A4 viewer. */
  readonly onConsulter: () => void;
  readonly onImprimer: () => void;
}

export function FeuilleActions(p: ProprietesFeuille) {
  const identifiant = identifiantAffiche(p.definition, p.enregistrement);
  return (
    <Dialogue
      nom={`Actions — ${identifiant}`}
      fermer={p.onFermer}
      classeFond="fond-dialogue"
      className="boite-dialogue feuille-actions"
      fermerSurFond
    >
      <div className="feuille-barre">
        <button type="button" className="bouton" onClick={p.onFermer}>
          Retour
        </button>
        <strong>{identifiant}</strong>
        <button type="button" className="bouton" onClick={p.onFermer}>
          Fermer
        </button>
      </div>
      <button type="button" className="element-feuille" onClick={p.onOuvrir}>
        Ouvrir la fiche détaillée
      </button>
      {p.peutEcrire && (
        <button type="button" className="element-feuille" onClick={p.onModifier}>
          Modifier l'enregistrement
        </button>
      )}
      <button type="button" className="element-feuille" onClick={p.onConsulter}>
        Consulter / PDF A4 interne
      </button>
      <button type="button" className="element-feuille" onClick={p.onImprimer}>
        Imprimer A4
      </button>
      {p.peutSupprimer && (
        <button type="button" className="element-feuille danger" onClick={() => p.onSupprimer(identifiant)}>
          Supprimer
        </button>
      )}
    </Dialogue>
  );
}
