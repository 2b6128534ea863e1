// The A4 page of a certificate or diploma as a pdfmake document: band, issuer header, double
// rule, title, learner, statement, summary table, signature block and footer. Static data only,
// so the page can cross to the document worker and be built the same way in a test.
import type { Content, TDocumentDefinitions, TableCell } from 'pdfmake/interfaces';
import { NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/application';
import { SEUIL_REUSSITE } from '../../domain/formation';
import { JETON_PAGE, JETON_PAGES } from '../pdf/moteur';
import { estImagePdf } from '../pdf/imagesPdf';
import type { IdentiteEmetteur } from './emetteur';
import { NOMBRE_MODULES_DIPLOME, intituleTitre, type TitreFormation } from './titre';

const MARINE = '#1D3F91';
const OR = '#E8A808';
const ENCRE = '#111318';
/** Width of the text area: A4 (595 points) less 36 on each side. */
const LARGEUR = 523;
const LARGEUR_MARINE = 390;

export function mentionPdf(t: TitreFormation, e: IdentiteEmetteur): string {
  const produit = `${NOM_APPLICATION} (v${VERSION_APPLICATION})`;
  return t.type === 'certificat'
    ? `${e.nom} certifie que ${t.apprenant} a réussi avec succès le module « ${t.module} » de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de ${t.note}/20 (seuil requis : ${SEUIL_REUSSITE}/20).`
    : `${e.nom} certifie que ${t.apprenant} a complété et réussi avec succès l'ensemble des ${NOMBRE_MODULES_DIPLOME} modules de la formation officielle à l'utilisation de l'application métier ${produit}.`;
}

function entete(t: TitreFormation, e: IdentiteEmetteur): Content {
  return {
    columns: [
      {
        width: '*',
        stack: [
          { text: e.nom, fontSize: 16, bold: true, color: MARINE },
          ...(e.slogan ? [{ text: e.slogan, fontSize: 8.5, italics: true, color: '#475569' }] : []),
          ...(e.contactSupport
            ? [
                {
                  text: `WhatsApp officiel : ${e.contactSupport}`,
                  fontSize: 8.5,
                  color: '#334155',
                  margin: [0, 3, 0, 0] as [number, number, number, number],
                },
              ]
            : []),
        ],
      },
      {
        width: 130,
        stack: estImagePdf(e.logo) ? [{ image: e.logo as string, fit: [120, 60], alignment: 'center' }] : [],
      },
      {
        width: '*',
        alignment: 'right',
        stack: [
          { text: `Réf. : ${t.reference}`, bold: true, fontSize: 9 },
          { text: `Réussite : ${t.dateReussite}`, fontSize: 8.5, color: '#334155' },
          { text: `Délivré le : ${t.dateDelivrance}`, fontSize: 8.5, color: '#334155' },
        ],
      },
    ],
    margin: [0, 0, 0, 14],
  };
}

/** pdfmake's own table padding (4 points across, 2 down), which the cell margins complete. */
const MARGE_CELLULE: [number, number, number, number] = [4, 4, 4, 4];
const TRAIT = '#94A3B8';

function cellule(text: string, libelle: boolean): TableCell {
  return {
    text,
    margin: MARGE_CELLULE,
    borderColor: [TRAIT, TRAIT, TRAIT, TRAIT] as [string, string, string, string],
    ...(libelle && { bold: true, fillColor: '#F8FAFC' }),
  };
}

/**
 * The summary table. Its layout is pdfmake's default (lines of one point), coloured and padded
 * cell by cell: a layout made of functions could not travel to the document worker.
 */
function tableau(t: TitreFormation): Content {
  const ligne = (libelle: string, valeur: string) => [cellule(libelle, true), cellule(valeur, false)];
  return {
    table: {
      widths: ['*', '*'],
      body: [
        ligne('Application métier', `${NOM_APPLICATION} (v${VERSION_APPLICATION})`),
        t.type === 'certificat'
          ? ligne('Module validé', `${t.module} — Note ${t.note}/20`)
          : ligne('Parcours validé', `Intégralité des ${NOMBRE_MODULES_DIPLOME} modules métier`),
        ligne('Date de réussite / Date de délivrance', `${t.dateReussite} / ${t.dateDelivrance}`),
      ],
    },
    margin: [24, 0, 24, 28],
  };
}

function signature(t: TitreFormation, e: IdentiteEmetteur): Content {
  return {
    columns: [
      { width: '*', text: '' },
      {
        width: 270,
        alignment: 'center',
        unbreakable: true,
        stack: [
          {
            text: `Fait à ${e.ville}, le ${t.dateDelivrance}`,
            fontSize: 9,
            color: '#475569',
            margin: [0, 0, 0, 4],
          },
          { text: `POUR ${e.nom}`, fontSize: 8.5, bold: true, color: MARINE },
          { text: e.titreSignataire, fontSize: 12, bold: true, margin: [0, 2, 0, 8] },
          // The chosen signature and stamp, or room to sign and stamp by hand.
          estImagePdf(e.signature) || estImagePdf(e.cachet)
            ? {
                columns: [
                  { width: '*', text: '' },
                  ...(estImagePdf(e.signature)
                    ? [{ width: 118, image: e.signature as string, fit: [118, 76] as [number, number] }]
                    : []),
                  ...(estImagePdf(e.cachet)
                    ? [{ width: 94, image: e.cachet as string, fit: [94, 94] as [number, number] }]
                    : []),
                  { width: '*', text: '' },
                ],
                columnGap: 10,
                margin: [0, 0, 0, 8],
              }
            : { text: '', margin: [0, 0, 0, 70] },
          {
            canvas: [{ type: 'line', x1: 20, y1: 0, x2: 250, y2: 0, lineWidth: 1.2, lineColor: OR }],
            margin: [0, 0, 0, 6],
          },
          { text: e.nomSignataire, fontSize: 11.5, bold: true, color: MARINE },
        ],
      },
    ],
  };
}

/** The whole certificate or diploma page. */
export function definitionTitre(t: TitreFormation, e: IdentiteEmetteur): TDocumentDefinitions {
  return {
    pageSize: 'A4',
    pageOrientation: 'portrait',
    pageMargins: [36, 32, 36, 40],
    info: { title: `${intituleTitre(t.type)} — ${t.apprenant}`, author: e.nom, subject: t.reference },
    defaultStyle: { font: 'Roboto', fontSize: 10, color: ENCRE },
    content: [
      {
        canvas: [
          { type: 'rect', x: 0, y: 0, w: LARGEUR_MARINE, h: 8, color: MARINE },
          { type: 'rect', x: LARGEUR_MARINE, y: 0, w: LARGEUR - LARGEUR_MARINE, h: 8, color: OR },
        ],
        margin: [0, 0, 0, 16],
      },
      entete(t, e),
      {
        canvas: [
          { type: 'line', x1: 0, y1: 0, x2: LARGEUR, y2: 0, lineWidth: 1.8, lineColor: MARINE },
          { type: 'line', x1: 0, y1: 3, x2: LARGEUR, y2: 3, lineWidth: 0.9, lineColor: OR },
        ],
        margin: [0, 0, 0, 26],
      },
      {
        text: intituleTitre(t.type),
        alignment: 'center',
        fontSize: 17,
        bold: true,
        color: MARINE,
        margin: [0, 0, 0, 14],
      },
      { text: 'Décerné à', alignment: 'center', fontSize: 11, color: '#5A6070', margin: [0, 0, 0, 6] },
      { text: t.apprenant, alignment: 'center', fontSize: 20, bold: true, margin: [0, 0, 0, 18] },
      {
        text: mentionPdf(t, e),
        alignment: 'center',
        fontSize: 11.5,
        lineHeight: 1.5,
        margin: [24, 0, 24, 24],
      },
      tableau(t),
      signature(t, e),
    ],
    footer: {
      columns: [
        {
          width: '*',
          text:
            [e.nom, e.slogan].filter(Boolean).join(' — ') +
            (e.contactSupport ? ` · ${e.contactSupport}` : ''),
        },
        {
          width: 'auto',
          text: `Réf. ${t.reference} · Page ${JETON_PAGE} / ${JETON_PAGES}`,
          alignment: 'right',
        },
      ],
      columnGap: 10,
      fontSize: 7.5,
      color: '#5A6070',
      margin: [36, 8, 36, 14],
    },
  };
}
