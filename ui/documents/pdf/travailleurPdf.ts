// The document worker: builds PDFs off the window's thread so that a long table never freezes
// the interface. pdfmake and its fonts are loaded on the first request, from the same two script
// files the window would load (their addresses come with the request), and kept.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import type { DescriptionDocument } from '../types';
import { documentPdfBase64 } from './documentPdf';
import { construirePdfBase64, moteurDepuisPortee, type MoteurPdf } from './moteur';

declare function importScripts(...adresses: string[]): void;

type Demande = { readonly id: number; readonly scripts: readonly string[] } & (
  | { readonly definition: TDocumentDefinitions; readonly document?: undefined }
  | { readonly document: DescriptionDocument; readonly definition?: undefined }
);

let moteur: MoteurPdf | undefined;

self.onmessage = async (evenement: MessageEvent<Demande>) => {
  const { id, definition, document, scripts } = evenement.data;
  try {
    if (!moteur) {
      try {
        importScripts(...scripts);
        moteur = moteurDepuisPortee(self as unknown as Record<string, unknown>);
      } catch {
        // The scripts cannot be loaded here: the window builds this and the next documents.
        self.postMessage({ id, horsService: true });
        return;
      }
    }
    const base64 = definition
      ? await construirePdfBase64(moteur, definition)
      : await documentPdfBase64(moteur, document);
    self.postMessage({ id, base64 });
  } catch (e) {
    self.postMessage({ id, erreur: e instanceof Error ? e.message : String(e) });
  }
};
