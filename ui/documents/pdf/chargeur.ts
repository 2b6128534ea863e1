// The one way this system turns a page description into PDF bytes. pdfmake and its fonts are
// large, so they load on the first document of a run only and stay loaded. They ship once, as two
// plain script files, which the document worker loads when it starts and the window loads only
// where no worker can run (or it fails): one copy in the build and in the host, whichever runs.
// The PDF is built in the worker so a long table never blocks the window.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import type { DescriptionDocument } from '../types';
import { documentPdfBase64 } from './documentPdf';
import adressePdfMake from 'pdfmake/build/pdfmake.min.js?url';
import adressePolices from 'pdfmake/build/vfs_fonts.js?url';
import { construirePdfBase64, moteurDepuisModules, moteurDepuisPortee, type MoteurPdf } from './moteur';

/** The two script files: pdfmake's browser build, then its Roboto faces, which join it. */
const SCRIPTS_PDF: readonly string[] = [adressePdfMake, adressePolices];

function chargerScript(adresse: string): Promise<void> {
  return new Promise((resoudre, rejeter) => {
    const script = document.createElement('script');
    script.src = adresse;
    script.async = false;
    script.onload = () => resoudre();
    script.onerror = () => rejeter(new Error(`Module PDF introuvable (${adresse}).`));
    document.head.appendChild(script);
  });
}

/**
 * pdfmake on the window's thread: its scripts in a page; under the test runner, which has no page
 * to load scripts into, the same files as modules (a branch the build leaves out).
 */
async function importerPdfMake(): Promise<MoteurPdf> {
  if (import.meta.env.MODE === 'test') {
    const [moteur, polices] = await Promise.all([
      import('pdfmake/build/pdfmake'),
      import('pdfmake/build/vfs_fonts'),
    ]);
    return moteurDepuisModules(moteur, polices);
  }
  for (const adresse of SCRIPTS_PDF) await chargerScript(adresse);
  return moteurDepuisPortee(window as unknown as Record<string, unknown>);
}

export { JETON_PAGE, JETON_PAGES } from './moteur';

interface Reponse {
  readonly id: number;
  readonly base64?: string;
  readonly erreur?: string;
  /** The worker could not load pdfmake: the window takes over. */
  readonly horsService?: boolean;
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
    // A classic worker, so that it can load the same plain scripts as the window.
    travailleur = new Worker(new URL('./travailleurPdf.ts', import.meta.url));
  } catch {
    travailleurHorsService = true;
    return undefined;
  }
  travailleur.onmessage = (evenement: MessageEvent<Reponse>) => {
    const { id, base64, erreur, horsService } = evenement.data;
    if (horsService) {
      abandonnerTravailleur();
      return;
    }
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
      t.postMessage({ id, scripts: SCRIPTS_PDF, ...travail });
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
