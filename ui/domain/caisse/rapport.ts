// The "Rapport de clôture" as plain content: title, day, the count by mode, totals, the operations
// counted and the marks of those changed since. Independent of any page: an A4 sheet and a receipt
// strip both draw it.
import type { ClotureCaisse } from './cloture';
import type { LigneCloture, TotauxCloture } from './ecart';
import {
  MARQUE_MODIFIEE_APRES_CLOTURE,
  type ModificationApresCloture,
  type NatureModification,
} from './modifications';

export const TITRE_RAPPORT_CLOTURE = 'Rapport de clôture';

export interface OperationRapport {
  readonly numero_piece: string;
  readonly libelle: string;
  readonly mode: string;
  readonly entree: number;
  readonly sortie: number;
  /** "modifiée après clôture" when changed since; null otherwise. */
  readonly marque: string | null;
}

export interface MarqueRapport {
  readonly numero_piece: string;
  readonly texte: string;
  readonly nature: NatureModification;
}

export interface ContenuRapportCloture {
  readonly titre: string;
  /** JJ/MM/AAAA. */
  readonly jour: string;
  /** When the close was saved, ISO timestamp. */
  readonly cloture_le: string;
  readonly par: string;
  readonly lignes: readonly LigneCloture[];
  readonly totaux: TotauxCloture;
  readonly operations: readonly OperationRapport[];
  readonly marques: readonly MarqueRapport[];
}

export function contenuRapportCloture(
  cloture: ClotureCaisse,
  modifications: readonly ModificationApresCloture[],
): ContenuRapportCloture {
  const modifiees = new Set(modifications.map((m) => m.id));
  return {
    titre: TITRE_RAPPORT_CLOTURE,
    jour: cloture.jour,
    cloture_le: cloture.cree_le,
    par: cloture.utilisateur,
    lignes: cloture.lignes,
    totaux: cloture.totaux,
    operations: cloture.operations.map((o) => ({
      numero_piece: o.numero_piece,
      libelle: o.libelle,
      mode: o.mode,
      entree: o.entree,
      sortie: o.sortie,
      marque: modifiees.has(o.id) ? MARQUE_MODIFIEE_APRES_CLOTURE : null,
    })),
    marques: modifications.map((m) => ({
      numero_piece: m.numero_piece,
      texte: MARQUE_MODIFIEE_APRES_CLOTURE,
      nature: m.nature,
    })),
  };
}
