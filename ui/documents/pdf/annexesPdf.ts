// The small tables a record sheet prints under its main one (a ticket's parts fitted), drawn in
// the same frame and header colours as the main table, each under its own heading.
import type { Content } from 'pdfmake/interfaces';
import { GEOMETRIE } from '../geometrie';
import { avecCoupures, mesureEstimee } from '../largeurs';
import type { DescriptionDocument } from '../types';
import type { PolicesPdf } from './polices';

/** Share of the usable width under which a word of a cell is given break points. */
const PART_MOT_MAX = 0.3;

const MARINE = '#1D3F91';

export function contenuAnnexes(desc: DescriptionDocument, taille: number, polices?: PolicesPdf): Content[] {
  const propre = (t: string) => (polices ? polices.nettoyer(t) : t);
  // A word wider than a share of the page (a code or a reason typed without spaces) would push
  // the columns after it off the page: it gets invisible break points.
  const largeurMot =
    GEOMETRIE[desc.orientation === 'landscape' ? 'landscape' : 'portrait'].largeurUtile * PART_MOT_MAX;
  const mesure = (t: string, gras: boolean) =>
    polices ? polices.mesure(t, gras, taille) : mesureEstimee(t, gras) * taille;
  const cellule = (t: string) => avecCoupures(propre(t), largeurMot, mesure);
  return (desc.annexes ?? []).flatMap((a): Content[] => {
    const n = a.entetes.length;
    const alignement = (i: number) => a.alignements?.[i] ?? 'left';
    return [
      { text: propre(a.titre), bold: true, fontSize: taille + 1.5, color: MARINE, margin: [0, 14, 0, 6] },
      {
        table: {
          headerRows: 1,
          dontBreakRows: true,
          // The widest column (the designation) takes what the others leave.
          widths: a.entetes.map((_, i) => (i === 1 ? '*' : 'auto')),
          body: [
            a.entetes.map((t, i) => ({
              text: propre(t),
              bold: true,
              color: '#FFFFFF',
              fillColor: MARINE,
              alignment: alignement(i),
            })),
            ...a.lignes.map((l) =>
              Array.from({ length: n }, (_, i) => ({ text: cellule(l[i] ?? ''), alignment: alignement(i) })),
            ),
          ],
        },
        layout: 'tableauDocument',
        fontSize: taille,
      } as Content,
    ];
  });
}
