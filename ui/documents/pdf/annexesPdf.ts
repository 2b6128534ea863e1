// The small tables a record sheet prints under its main one (a ticket's parts fitted), drawn in
// the same frame and header colours as the main table, each under its own heading.
import type { Content } from 'pdfmake/interfaces';
import type { DescriptionDocument } from '../types';
import type { PolicesPdf } from './polices';

const MARINE = '#1D3F91';

export function contenuAnnexes(desc: DescriptionDocument, taille: number, polices?: PolicesPdf): Content[] {
  const propre = (t: string) => (polices ? polices.nettoyer(t) : t);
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
              Array.from({ length: n }, (_, i) => ({ text: propre(l[i] ?? ''), alignment: alignement(i) })),
            ),
          ],
        },
        layout: 'tableauDocument',
        fontSize: taille,
      } as Content,
    ];
  });
}
