// The one way this system turns a page description into PDF bytes. pdfmake and its fonts are
// large, so they load on the first document of a run only, in a chunk of their own, and stay
// loaded. The PDF is built in a module worker so a long table never blocks the window; where no
// worker can be started (or it fails to load) the same code runs on the window's thread.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import type { DescriptionDocument } from '../types';
import { documentPdfBase64 } from './documentPdf';
import { construirePdfBase64, importerPdfMake, type MoteurPdf } from './moteur';

export { JETON_PAGE, JETON_PAGES } from './moteur';

interface Reponse {
  readonly id: number;
  readonly base64?: string;
  readonly erreur?: string;
}

interface EnAttente {
  readonly resoudre: (base64: string) => void;
  readonly rejeter: (e: Error) => void;
  readonly travail: Travail;
}

/** What the worker is asked to build: a page description, or a document drawn there first. */
type Travail = { readonly definition: TDocumentDefinitions } | { readonly document: DescriptionDocument };

let chargementFenetre: Promise<MoteurPdf> | undefined;

/** pdfmake with its Roboto faces on the window's thread, loaded once. */
export function chargerPdfMake(): Promise<MoteurPdf> {
  chargementFenetre ??= importerPdfMake().catch((e: unknown) => {
    chargementFenetre = undefined;
    throw e;
  });
  return chargementFenetre;
}

async function surLaFenetre(travail: Travail): Promise<string> {
  const moteur = await chargerPdfMake();
  return 'definition' in travail
    ? construirePdfBase64(moteur, travail.definition)
    : documentPdfBase64(moteur, travail.document);
}

let travailleur: Worker | undefined;
let travailleurHorsService = false;
let prochainId = 1;
const enAttente = new Map<number, EnAttente>();

/** Hands every pending request to the window's thread: the worker could not load or crashed. */
function abandonnerTravailleur(): void {
  travailleurHorsService = true;
  travailleur?.terminate();
  travailleur = undefined;
  const demandes = [...enAttente.values()];
  enAttente.clear();
  for (const d of demandes) surLaFenetre(d.travail).then(d.resoudre, d.rejeter);
}

function obtenirTravailleur(): Worker | undefined {
  if (travailleurHorsService || typeof Worker === 'undefined') return undefined;
  if (travailleur) return travailleur;
  try {
    travailleur = new Worker(new URL('./travailleurPdf.ts', import.meta.url), { type: 'module' });
  } catch {
    travailleurHorsService = true;
    return undefined;
  }
  travailleur.onmessage = (evenement: MessageEvent<Reponse>) => {
    const { id, base64, erreur } = evenement.data;
    const demande = enAttente.get(id);
    if (!demande) return;
    enAttente.delete(id);
    if (typeof base64 === 'string') demande.resoudre(base64);
    else demande.rejeter(new Error(erreur ?? 'Erreur inconnue du générateur PDF.'));
  };
  travailleur.onerror = (evenement) => {
    evenement.preventDefault();
    abandonnerTravailleur();
  };
  travailleur.onmessageerror = () => abandonnerTravailleur();
  return travailleur;
}

/** Where the next PDF will be built: in the document worker or on the window's thread. */
export function lieuConstruction(): 'travailleur' | 'fenetre' {
  return obtenirTravailleur() ? 'travailleur' : 'fenetre';
}

function construire(travail: Travail): Promise<string> {
  const t = obtenirTravailleur();
  if (!t) return surLaFenetre(travail);
  return new Promise<string>((resoudre, rejeter) => {
    const id = prochainId++;
    enAttente.set(id, { resoudre, rejeter, travail });
    try {
      t.postMessage({ id, ...travail });
    } catch {
      // A description that cannot be copied (a function inside) is built here instead.
      enAttente.delete(id);
      surLaFenetre(travail).then(resoudre, rejeter);
    }
  });
}

/**
 * The PDF of a page description, in base64. The description must be plain data (no functions):
 * for a page-numbered footer, write `JETON_PAGE` and `JETON_PAGES` in a static `footer`.
 */
export function creerPdfBase64(definition: TDocumentDefinitions): Promise<string> {
  return construire({ definition });
}

/** The PDF of a module document, its page drawn where it is built. */
export function creerPdfDocumentBase64(document: DescriptionDocument): Promise<string> {
  return construire({ document });
}
