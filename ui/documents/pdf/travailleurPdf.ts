// The document worker: builds PDFs off the window's thread so that a long table never freezes
// the interface. pdfmake and its fonts are loaded on the first request and kept.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import type { DescriptionDocument } from '../types';
import { documentPdfBase64 } from './documentPdf';
import { construirePdfBase64, importerPdfMake } from './moteur';

type Demande = { readonly id: number } & (
  | { readonly definition: TDocumentDefinitions; readonly document?: undefined }
  | { readonly document: DescriptionDocument; readonly definition?: undefined }
);

let chargement: ReturnType<typeof importerPdfMake> | undefined;

self.onmessage = async (evenement: MessageEvent<Demande>) => {
  const { id, definition, document } = evenement.data;
  try {
    chargement ??= importerPdfMake();
    const moteur = await chargement;
    const base64 = definition
      ? await construirePdfBase64(moteur, definition)
      : await documentPdfBase64(moteur, document);
    self.postMessage({ id, base64 });
  } catch (e) {
    chargement = undefined;
    self.postMessage({ id, erreur: e instanceof Error ? e.message : String(e) });
  }
};
