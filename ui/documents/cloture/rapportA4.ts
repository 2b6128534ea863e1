// The "Rapport de clôture" on an A4 page: the count by mode as the main table with its totals, then
// who closed and when, the operations counted, and those changed since the close.
import type { ContenuRapportCloture } from '../../domain/caisse/rapport';
import type { ProfilStructure } from '../../domain/profilStructure';
import { montantDocument } from '../assemblage';
import type { AlignementHorizontal, DescriptionDocument, TableauAnnexe } from '../types';

export const TITRE_OPERATIONS_COMPTEES = 'Opérations comptées';
export const TITRE_MODIFIEES = 'Opérations modifiées après clôture';

/** An écart with its sign: a surplus reads "+", a shortfall "-". */
export function ecartDocument(ecart: number, devise: string): string {
  return `${ecart > 0 ? '+' : ''}${montantDocument(ecart, devise)}`;
}

/** "28/11/2026 à 18:05" in the PC's local time. */
export function momentCloture(iso: string): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return iso;
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()} à ${deux(d.getHours())}:${deux(d.getMinutes())}`;
}

const LIBELLES_NATURE = {
  modifiée: 'Modifiée depuis',
  supprimée: 'Supprimée depuis',
  ajoutée: 'Ajoutée depuis',
} as const;

export function descriptionRapportCloture(
  contenu: ContenuRapportCloture,
  structure: ProfilStructure,
  aujourdHui: string,
): DescriptionDocument {
  const devise = structure.devise;
  const m = (n: number) => montantDocument(n, devise);
  const droite: AlignementHorizontal[] = ['left', 'right', 'right', 'right', 'right', 'right'];
  const annexes: TableauAnnexe[] = [
    {
      titre: 'Clôture',
      entetes: ['Journée', 'Clôturée le', 'Par'],
      lignes: [[contenu.jour, momentCloture(contenu.cloture_le), contenu.par]],
    },
    {
      titre: TITRE_OPERATIONS_COMPTEES,
      entetes: ['N° pièce', 'Motif', 'Mode', 'Entrée', 'Sortie', 'Marque'],
      lignes:
        contenu.operations.length > 0
          ? contenu.operations.map((o) => [
              o.numero_piece,
              o.libelle,
              o.mode,
              m(o.entree),
              m(o.sortie),
              o.marque ?? '',
            ])
          : [['—', 'Aucune opération ce jour', '', '', '', '']],
      alignements: ['left', 'left', 'left', 'right', 'right', 'left'],
    },
    ...(contenu.marques.length > 0
      ? [
          {
            titre: TITRE_MODIFIEES,
            entetes: ['N° pièce', 'Changement', 'Marque'],
            lignes: contenu.marques.map((k) => [k.numero_piece, LIBELLES_NATURE[k.nature], k.texte]),
          },
        ]
      : []),
  ];
  return {
    titre: `${contenu.titre} du ${contenu.jour}`,
    reference: contenu.jour,
    dateDocument: aujourdHui,
    structure,
    entetes: ['Mode de paiement', 'Entrées', 'Sorties', 'Attendu', 'Compté', 'Écart'],
    lignes: contenu.lignes.map((l) => [
      l.mode,
      m(l.entrees),
      m(l.sorties),
      m(l.attendu),
      m(l.compte),
      ecartDocument(l.ecart, devise),
    ]),
    ligneTotaux: [
      'TOTAL',
      m(contenu.totaux.entrees),
      m(contenu.totaux.sorties),
      m(contenu.totaux.attendu),
      m(contenu.totaux.compte),
      ecartDocument(contenu.totaux.ecart, devise),
    ],
    alignements: droite,
    largeursColonnes: ['25%', '15%', '15%', '15%', '15%', '15%'],
    densiteTableau: 'normal',
    signable: true,
    orientation: 'portrait',
    annexes,
  };
}

/** File name of a day's report: the day written AAAA-MM-JJ, and the time it was made. */
export function nomFichierRapport(jour: string, ms: number): string {
  const [jj, mm, aaaa] = jour.split('/');
  return `rapport-cloture-${aaaa}-${mm}-${jj}-${ms}.pdf`;
}
