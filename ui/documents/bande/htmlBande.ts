// The receipt-width document as a print page: the same blocks as the PDF, on a page rule of the
// paper's width, text wrapped inside the printable width (long words broken anywhere), codes as
// SVG in whole dots a module. Every text is escaped: record values are typed by users.
import { coteQr, dessinQr, svgDessin } from '../codes/dessinCodes';
import { encoderQr } from '../../domain/codes/qr';
import { echapperHtml } from '../impression';
import { mesureEstimee } from '../largeurs';
import { pointsTeteEnMm } from './mesures';
import { POLICE_IMPRESSION } from './policeImpression';
import {
  GEOMETRIE_BANDE,
  type BlocBande,
  type ContenuBande,
  type LargeurPapier,
  type LigneValeur,
} from './types';

const MM_PAR_POINT_PDF = 25.4 / 72;
const QR_MODULE = 4;

function image(donnees: string): string | undefined {
  return /^data:image\/(png|jpe?g|webp|gif);base64,[A-Za-z0-9+/=\s]+$/i.test(donnees) ? donnees : undefined;
}

const lignes = (l: readonly LigneValeur[], classe = '') =>
  l
    .map(
      (x) =>
        `<div class="ligne${classe}"><span>${echapperHtml(x.libelle)}</span><b>${echapperHtml(x.valeur)}</b></div>`,
    )
    .join('');

function bloc(b: BlocBande): string {
  switch (b.type) {
    case 'titre':
      return `<div class="titre">${echapperHtml(b.texte)}</div>${(b.sousTitres ?? [])
        .map((t) => `<div class="centre">${echapperHtml(t)}</div>`)
        .join('')}`;
    case 'lignes':
      return lignes(b.lignes);
    case 'totaux':
      return `<div class="totaux">${lignes(b.lignes.slice(0, -1))}${lignes(b.lignes.slice(-1), ' fort')}</div>`;
    case 'texte':
      return `<div class="${b.centre ? 'centre' : ''}${b.gras ? ' gras' : ''}">${echapperHtml(b.texte)}</div>`;
    case 'image': {
      const src = image(b.donnees);
      return src
        ? `<div class="centre"><img src="${src}" alt="" style="max-height:${b.hauteurMaxMm}mm"></div>`
        : '';
    }
    case 'qr':
      return `<div class="centre code">${svgDessin(dessinQr(b.texte, QR_MODULE), pointsTeteEnMm(1))}</div>`;
    case 'separateur':
      return '<hr>';
  }
}

/** A generous height of the content in millimetres, so that the page rule holds it on one page. */
function hauteurEstimeeMm(contenu: ContenuBande, largeur: LargeurPapier): number {
  const g = GEOMETRIE_BANDE[largeur];
  const ligneMm = g.taillePolice * 1.4 * MM_PAR_POINT_PDF;
  const parLigne = (t: string, part: number) =>
    Math.max(
      1,
      Math.ceil((mesureEstimee(t, true) * g.taillePolice * MM_PAR_POINT_PDF) / (g.imprimableMm * part)),
    );
  let mm = 12;
  for (const b of contenu.blocs) {
    if (b.type === 'titre')
      mm += 2 * parLigne(b.texte, 0.7) * ligneMm + (b.sousTitres?.length ?? 0) * ligneMm;
    else if (b.type === 'lignes' || b.type === 'totaux')
      mm +=
        b.lignes.reduce(
          (s, l) => s + Math.max(parLigne(l.libelle, 0.4), parLigne(l.valeur, 0.55)) * ligneMm,
          0,
        ) + 4;
    else if (b.type === 'texte') mm += parLigne(b.texte, 1) * ligneMm;
    else if (b.type === 'image') mm += b.hauteurMaxMm + 2;
    else if (b.type === 'qr') mm += pointsTeteEnMm(coteQr(encoderQr(b.texte)) * QR_MODULE) + 3;
    else mm += 3;
  }
  return Math.ceil(mm);
}

/** The standalone, printable HTML page of the content at that paper width. */
export function renditionBande(contenu: ContenuBande, largeur: LargeurPapier): string {
  const g = GEOMETRIE_BANDE[largeur];
  const marge = (g.papierMm - g.imprimableMm) / 2;
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(contenu.titre)}</title>
<style>
@page { size: ${g.papierMm}mm ${hauteurEstimeeMm(contenu, largeur)}mm; margin: 0; }
* { box-sizing: border-box; }
html, body { margin: 0; background: #fff; color: #000; }
body { width: ${g.papierMm}mm; padding: 3mm ${marge}mm; font: ${g.taillePolice}pt/1.25 ${POLICE_IMPRESSION};
  overflow-wrap: anywhere; word-break: break-word; }
.titre { text-align: center; font-weight: bold; font-size: ${g.taillePolice + 3}pt; }
.centre { text-align: center; }
.gras { font-weight: bold; }
.ligne { display: flex; gap: 1.5mm; justify-content: space-between; margin: 0.3mm 0; }
.ligne span { flex: 0 1 42%; min-width: 0; }
.ligne b { flex: 1 1 58%; min-width: 0; text-align: right; }
.ligne.fort { font-size: ${g.taillePolice + 2}pt; font-weight: bold; }
.totaux { border-top: 0.3mm solid #000; border-bottom: 0.3mm solid #000; margin: 1mm 0; padding: 0.5mm 0; }
hr { border: 0; border-top: 0.25mm dashed #000; margin: 1.2mm 0; }
img { max-width: 100%; filter: grayscale(1) contrast(1.6); }
.code { margin: 1mm 0; }
.code svg { display: inline-block; }
</style>
</head>
<body>
${contenu.blocs.map(bloc).join('\n')}
</body>
</html>
`;
}
