// Prints an A4 document: its HTML rendition goes into an invisible frame, which is asked to print
// a moment later, once its page is laid out. Whatever goes wrong, the main window's print dialog
// is the fallback, so the user always gets a print dialog.
import type { Orientation, ResultatSortie } from '../types';
import { environnementReel, type EnvironnementSortie } from './environnement';

/** Lets the frame lay out its page (and load its fonts) before printing. */
export const DELAI_IMPRESSION_MS = 180;
/** The frame stays until the print dialog surely has what it needs, then goes. */
export const DELAI_RETRAIT_CADRE_MS = 3000;

const MESSAGE_CADRE = "Aperçu d'impression A4 envoyé vers l'imprimante.";
const MESSAGE_FENETRE = "Fenêtre d'impression ouverte.";

function imprimerFenetre(fenetre: Window): void {
  try {
    fenetre.print();
  } catch {
    // nothing more can be tried: the page itself cannot print
  }
}

/**
 * The PDF is for hosts that print PDF files themselves; the desktop window prints the HTML page.
 * The job title and orientation travel inside the page (its title and its page rule).
 */
export async function imprimer(
  _pdfBase64: string | undefined,
  html: string,
  _titre: string,
  _orientation: Orientation,
  env: EnvironnementSortie = environnementReel(),
): Promise<ResultatSortie> {
  const fenetre = env.fenetre;
  if (!fenetre) return { ok: false, message: "Impression impossible : aucune fenêtre d'affichage." };
  let cadre: HTMLIFrameElement | undefined;
  try {
    const doc = fenetre.document;
    cadre = doc.createElement('iframe');
    cadre.setAttribute('aria-hidden', 'true');
    cadre.tabIndex = -1;
    Object.assign(cadre.style, {
      position: 'fixed',
      right: '0',
      bottom: '0',
      width: '0',
      height: '0',
      border: '0',
      visibility: 'hidden',
    });
    doc.body.appendChild(cadre);
    const docCadre = cadre.contentWindow?.document ?? cadre.contentDocument;
    if (!docCadre) {
      cadre.remove();
      imprimerFenetre(fenetre);
      return { ok: true, message: MESSAGE_FENETRE };
    }
    docCadre.open();
    docCadre.write(html);
    docCadre.close();
    const c = cadre;
    env.minuterie(() => {
      try {
        c.contentWindow!.focus();
        c.contentWindow!.print();
      } catch {
        imprimerFenetre(fenetre);
      }
      env.minuterie(() => c.remove(), DELAI_RETRAIT_CADRE_MS);
    }, DELAI_IMPRESSION_MS);
    return { ok: true, message: MESSAGE_CADRE };
  } catch {
    cadre?.remove();
    imprimerFenetre(fenetre);
    return { ok: true, message: MESSAGE_FENETRE };
  }
}
