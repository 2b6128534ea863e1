// The "Rapport de clôture" on the receipt printer's strip: the same content as the A4 sheet, laid
// out from top to bottom — the count by mode, the totals, the operations counted with their marks,
// and those changed since the close.
import type { ContenuRapportCloture } from '../../domain/caisse/rapport';
import type { ProfilStructure } from '../../domain/profilStructure';
import { montantDocument } from '../assemblage';
import type { BlocBande, ContenuBande } from '../bande/types';
import { ecartDocument, momentCloture, TITRE_MODIFIEES, TITRE_OPERATIONS_COMPTEES } from './rapportA4';

const NATURES = { modifiée: 'modifiée', supprimée: 'supprimée', ajoutée: 'ajoutée' } as const;

export function contenuBandeRapportCloture(
  contenu: ContenuRapportCloture,
  structure: ProfilStructure,
): ContenuBande {
  const devise = structure.devise;
  const m = (n: number) => montantDocument(n, devise);
  const parMode: BlocBande[] = contenu.lignes.flatMap((l): BlocBande[] => [
    { type: 'texte', texte: l.mode, gras: true },
    {
      type: 'lignes',
      lignes: [
        { libelle: 'Attendu', valeur: m(l.attendu) },
        { libelle: 'Compté', valeur: m(l.compte) },
        { libelle: 'Écart', valeur: ecartDocument(l.ecart, devise) },
      ],
    },
  ]);
  const operations: BlocBande[] =
    contenu.operations.length === 0
      ? [{ type: 'texte', texte: 'Aucune opération ce jour' }]
      : contenu.operations.map((o) => ({
          type: 'lignes',
          lignes: [
            {
              libelle: [o.numero_piece, o.mode, o.marque ?? ''].filter((t) => t !== '').join(' · '),
              valeur: ecartDocument(o.entree - o.sortie, devise),
            },
          ],
        }));
  const marques: BlocBande[] =
    contenu.marques.length === 0
      ? []
      : [
          { type: 'separateur' },
          { type: 'texte', texte: TITRE_MODIFIEES, gras: true },
          {
            type: 'lignes',
            lignes: contenu.marques.map((k) => ({ libelle: k.numero_piece, valeur: NATURES[k.nature] })),
          },
        ];
  return {
    titre: `${contenu.titre} du ${contenu.jour}`,
    blocs: [
      { type: 'titre', texte: String(structure.nomOrganisme ?? '').trim(), sousTitres: [contenu.titre] },
      {
        type: 'lignes',
        lignes: [
          { libelle: 'Journée', valeur: contenu.jour },
          { libelle: 'Clôturée le', valeur: momentCloture(contenu.cloture_le) },
          { libelle: 'Par', valeur: contenu.par },
        ],
      },
      { type: 'separateur' },
      ...parMode,
      {
        type: 'totaux',
        lignes: [
          { libelle: 'Attendu', valeur: m(contenu.totaux.attendu) },
          { libelle: 'Compté', valeur: m(contenu.totaux.compte) },
          { libelle: 'Écart', valeur: ecartDocument(contenu.totaux.ecart, devise) },
        ],
      },
      { type: 'texte', texte: TITRE_OPERATIONS_COMPTEES, gras: true },
      ...operations,
      ...marques,
    ],
  };
}
