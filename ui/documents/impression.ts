// The print rendition of a document: one standalone HTML page with the same identity as the PDF
// (band, header, title, ruled table, signature block), sent to the printer by the print channel.
// Every text of the description is escaped: record values are typed by users.
import { blocDroitEntete, texteSignature } from './enteteDocument';
import { GEOMETRIE, REMBOURRAGE, formatA4 } from './geometrie';
import { pourcentagesColonnes } from './largeurs';
import { imageAffichee } from './visuels';
import type { AlignementEffectif, AlignementHorizontal, DescriptionDocument, Densite } from './types';

const MARINE = '#1D3F91';
const OR = '#E8A808';

export function echapperHtml(texte: unknown): string {
  return String(texte ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** Only image data URLs go into an image address: anything else could leave the page. */
function adresseImage(donnees: string | undefined): string | undefined {
  return donnees && /^data:image\/(png|jpe?g|webp|gif);base64,[A-Za-z0-9+/=\s]+$/i.test(donnees)
    ? donnees
    : undefined;
}

function styleCellule(h: AlignementHorizontal, v: string, pad: Densite): string {
  return `text-align:${h};vertical-align:${v};padding:${REMBOURRAGE[pad].ecran}`;
}

function celluleAlignee(
  balise: 'th' | 'td',
  texte: string,
  a: AlignementEffectif | undefined,
  colonne: AlignementHorizontal,
  densite: Densite,
): string {
  const style = styleCellule(a?.h ?? colonne, a?.v ?? 'middle', a?.pad ?? densite);
  return `<${balise} style="${style}">${echapperHtml(texte)}</${balise}>`;
}

function blocSignature(desc: DescriptionDocument): string {
  const s = desc.structure;
  const { ville, fonction, nom } = texteSignature(s);
  const signature = adresseImage(imageAffichee(s, 'signature'));
  const cachet = adresseImage(imageAffichee(s, 'cachet'));
  const visuels =
    signature || cachet
      ? `<div class="visuels">${signature ? `<img class="signature" src="${signature}" alt="">` : ''}${
          cachet ? `<img class="cachet" src="${cachet}" alt="">` : ''
        }</div><div class="importee">Signature importée</div>`
      : '<div class="manuscrite">Signature et cachet</div>';
  const bloc = `<div class="signature-bloc">
<div>Fait à ${echapperHtml(ville)}, le ${echapperHtml(desc.dateDocument)}</div>
<div class="fonction">${echapperHtml(fonction)}</div>
${visuels}
${nom !== '' ? `<div class="nom">${echapperHtml(nom)}</div>` : ''}
</div>`;
  const client = adresseImage(desc.signatureClient);
  // Only a signed ticket gains the client's side: every other page stays exactly as it was.
  if (!client) return bloc;
  return `<div class="signatures">
<div class="signature-client"><div class="fonction">Signature du client</div><img src="${client}" alt="Signature du client"></div>
${bloc}
</div>`;
}

/** The small tables under the main one, each under its heading; nothing when there are none. */
function annexesImpression(desc: DescriptionDocument, densite: Densite): string {
  return (desc.annexes ?? [])
    .map((a) => {
      const colonne = (i: number): AlignementHorizontal => a.alignements?.[i] ?? 'left';
      const entetes = a.entetes
        .map((t, i) => celluleAlignee('th', t, undefined, colonne(i), densite))
        .join('');
      const lignes = a.lignes
        .map(
          (l) =>
            `<tr>${a.entetes.map((_, i) => celluleAlignee('td', l[i] ?? '', undefined, colonne(i), densite)).join('')}</tr>`,
        )
        .join('\n');
      return `<h2 class="annexe">${echapperHtml(a.titre)}</h2>
<table class="annexe"><thead><tr>${entetes}</tr></thead>
<tbody>
${lignes}
</tbody>
</table>
`;
    })
    .join('');
}

/** The standalone, printable HTML page of a document. */
export function renditionImpression(desc: DescriptionDocument): string {
  const orientation = desc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const g = GEOMETRIE[orientation];
  const densite = desc.densiteTableau ?? 'normal';
  const s = desc.structure;
  const colonne = (i: number): AlignementHorizontal => desc.alignements?.[i] ?? 'left';
  const n = desc.entetes.length;
  const logo = adresseImage(imageAffichee(s, 'logo'));
  const droite = blocDroitEntete(desc);
  // The table is about 95 (landscape) or 58 (portrait) times its font size wide on the paper.
  const largeurs = `<colgroup>${pourcentagesColonnes(desc, orientation === 'landscape' ? 95 : 58)
    .map((l) => `<col style="width:${l}">`)
    .join('')}</colgroup>`;
  const entetes = desc.entetes
    .map((t, i) => celluleAlignee('th', t, desc.alignementsEntetes?.[i], colonne(i), densite))
    .join('');
  const corps = desc.lignes
    .map(
      (ligne, r) =>
        `<tr>${Array.from({ length: n }, (_, i) =>
          celluleAlignee('td', ligne[i] ?? '', desc.alignementsCellules?.[r]?.[i], colonne(i), densite),
        ).join('')}</tr>`,
    )
    .join('\n');
  const totaux = desc.ligneTotaux
    ? `<tr class="totaux">${Array.from(
        { length: n },
        (_, i) =>
          `<td style="${styleCellule(colonne(i), 'middle', densite)}">${echapperHtml(desc.ligneTotaux?.[i] ?? '')}</td>`,
      ).join('')}</tr>`
    : '';

  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<title>${echapperHtml(desc.titre)}</title>
<style>
@page { size: A4 ${orientation}; margin: ${g.margeImpressionMm}mm; }
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0; font-family: Inter, Arial, sans-serif; color: #111318; overflow-wrap: anywhere; }
.bande { height: 5px; margin-bottom: 10px; background: linear-gradient(to right, ${MARINE} 74%, ${OR} 74%); }
.entete { display: grid; grid-template-columns: minmax(0, 1fr) auto minmax(0, 1fr); gap: 14px; align-items: center;
  padding-bottom: 12px; border-bottom: 2px solid ${MARINE}; margin-bottom: 16px; }
.organisme { font-weight: 800; color: ${MARINE}; font-size: 15px; }
.logo { max-height: 54px; max-width: 110px; object-fit: contain; }
.mentions { text-align: right; font-size: 11.5px; color: #334155; }
h1 { text-align: center; font-size: 16px; text-transform: uppercase; margin: 0 0 14px; }
table { width: 100%; table-layout: fixed; border-collapse: collapse; border: 1pt solid #64748B;
  font-size: ${orientation === 'landscape' ? 11 : 12}px; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th { background: ${MARINE}; color: #fff; border: 0.75pt solid #93A8D8; }
td { border: 0.75pt solid #94A3B8; }
tbody tr:nth-child(even):not(.totaux) td { background: #F8FAFC; }
tr.totaux td { background: #E4E7EC; font-weight: bold; }
.signature-bloc { width: 270px; margin: 24px 0 0 auto; text-align: center; font-size: 12px;
  break-inside: avoid; page-break-inside: avoid; }
.fonction { font-weight: bold; }
.visuels { display: flex; justify-content: center; align-items: center; gap: 12px; margin: 8px 0; }
.visuels .signature { max-height: 66px; max-width: 130px; }
.visuels .cachet { max-height: 76px; max-width: 76px; }
.importee { font-size: 10px; font-style: italic; color: #64748B; }
.manuscrite { font-size: 11px; color: #64748B; margin: 26px 0 34px; }
.nom { font-weight: 800; color: ${MARINE}; }
.signatures { display: flex; justify-content: space-between; align-items: flex-start; gap: 16px;
  break-inside: avoid; page-break-inside: avoid; }
.signatures .signature-bloc { margin-top: 24px; }
.signature-client { margin-top: 24px; font-size: 12px; }
.signature-client img { display: block; margin-top: 8px; max-width: 240px; max-height: 85px; }
h2.annexe { font-size: 13px; color: ${MARINE}; margin: 16px 0 6px; }
table.annexe { table-layout: auto; }
.pied { display: flex; justify-content: space-between; margin-top: 20px; padding-top: 8px;
  border-top: 1px solid #CBD5E1; font-size: 10.5px; color: #5A6070; }
</style>
</head>
<body>
<div class="bande"></div>
<div class="entete">
<div class="organisme">${echapperHtml(s.nomOrganisme)}</div>
<div>${logo ? `<img class="logo" src="${logo}" alt="">` : ''}</div>
<div class="mentions">${droite.map((t) => `<div>${echapperHtml(t)}</div>`).join('')}</div>
</div>
<h1>${echapperHtml(desc.titre)}</h1>
<table>${largeurs}
<thead><tr>${entetes}</tr></thead>
<tbody>
${corps}
${totaux}
</tbody>
</table>
${annexesImpression(desc, densite)}${desc.signable ? blocSignature(desc) : ''}
<div class="pied"><span></span><span>${formatA4(orientation)} · Page 1 / 1</span></div>
</body>
</html>
`;
}
