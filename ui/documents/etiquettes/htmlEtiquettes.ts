// Labels as a print page: the same pages as the PDF (placementEtiquettes.ts), each a box of the
// label's or the sheet's size under a page rule of that size, texts and codes placed in
// millimetres from its corner, codes as SVG in whole printer dots a module. Every text is escaped:
// record values are typed by users.
import { pointsTeteEnMm } from '../bande/mesures';
import { POLICE_IMPRESSION } from '../bande/policeImpression';
import { svgDessin } from '../codes/dessinCodes';
import { echapperHtml } from '../impression';
import {
  FORMATS_ETIQUETTE,
  pagesEtiquettes,
  type ContenuEtiquette,
  type FormatEtiquette,
  type PageEtiquettes,
} from './placementEtiquettes';

const MM_PAR_POINT_PDF = 25.4 / 72;
const mm = (points: number) => `${(points * MM_PAR_POINT_PDF).toFixed(3)}mm`;
const mmTete = (points: number) => `${pointsTeteEnMm(points).toFixed(3)}mm`;

function page(p: PageEtiquettes): string {
  const textes = p.textes.map(
    (t) =>
      `<div class="texte${t.gras ? ' gras' : ''}" style="left:${mm(t.x)};top:${mm(t.y)};` +
      `width:${mm(t.largeur)};font-size:${t.taille}pt">${echapperHtml(t.texte)}</div>`,
  );
  const codes = p.codes.map(
    (c) =>
      `<div class="code" style="left:${mmTete(c.x)};top:${mmTete(c.y)}">${svgDessin(c.dessin, pointsTeteEnMm(1))}</div>`,
  );
  return `<div class="page">${[...codes, ...textes].join('')}</div>`;
}

/** The standalone, printable HTML page of `copies` labels in that format. */
export function renditionEtiquettes(
  c: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
  titre: string,
): string {
  const [largeur, hauteur] = FORMATS_ETIQUETTE[format].pageMm;
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(titre)}</title>
<style>
@page { size: ${largeur}mm ${hauteur}mm; margin: 0; }
* { box-sizing: border-box; }
html, body { margin: 0; background: #fff; color: #000; }
.page { position: relative; width: ${largeur}mm; height: ${hauteur}mm; overflow: hidden;
  break-after: page; page-break-after: always; }
.page:last-child { break-after: auto; page-break-after: auto; }
.texte { position: absolute; font-family: ${POLICE_IMPRESSION}; line-height: 1; white-space: nowrap;
  overflow: hidden; }
.gras { font-weight: bold; }
.code { position: absolute; line-height: 0; }
.code svg { display: block; }
</style>
</head>
<body>
${pagesEtiquettes(c, format, copies).map(page).join('\n')}
</body>
</html>
`;
}
