// What "Reçu" and "Étiquette" run: build the page, hand it to an output channel and turn the outcome
// into the one message line the screen shows. The channels are passed in, so the flows are tested
// and measured without a host or a printer.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { messageErreur } from '../../domain/erreurs';
import { renditionBande } from '../bande/htmlBande';
import { definitionBande } from '../bande/pdfBande';
import type { ContenuBande, LargeurPapier } from '../bande/types';
import {
  definitionEtiquettes,
  LIBELLES_FORMAT,
  type ContenuEtiquette,
  type FormatEtiquette,
} from '../etiquettes/pdfEtiquettes';
import { renditionEtiquettes } from '../etiquettes/htmlEtiquettes';
import type { EnregistrerFichier } from '../sorties/enregistrerFichier';
import type { ResultatSortie } from '../types';

export interface SortiesComptoir {
  readonly creerPdf: (definition: TDocumentDefinitions) => Promise<string>;
  readonly enregistrerFichier: EnregistrerFichier;
  readonly imprimer: (html: string, titre: string) => Promise<ResultatSortie>;
}

/** A file name from a record's number: letters, digits and dashes only. */
export function nomFichierComptoir(prefixe: string, numero: string, suffixe: string): string {
  const propre = numero
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40);
  return `${prefixe}-${propre || 'sans-numero'}-${suffixe}.pdf`;
}

export async function exporterRecu(
  contenu: ContenuBande,
  largeur: LargeurPapier,
  nomFichier: string,
  sorties: SortiesComptoir,
  ouvrirApres = false,
  nature = 'Reçu',
): Promise<string> {
  try {
    const base64 = await sorties.creerPdf(definitionBande(contenu, largeur));
    const r = await sorties.enregistrerFichier(nomFichier, 'application/pdf', base64, ouvrirApres);
    return `${nature} ${largeur} mm — ${r.message}`;
  } catch (e) {
    return `Erreur reçu PDF : ${messageErreur(e)}`;
  }
}

export async function imprimerRecu(
  contenu: ContenuBande,
  largeur: LargeurPapier,
  sorties: SortiesComptoir,
  nature = 'Reçu',
): Promise<string> {
  try {
    const r = await sorties.imprimer(renditionBande(contenu, largeur), contenu.titre);
    return r.ok ? `${nature} ${largeur} mm envoyé vers l'imprimante.` : r.message;
  } catch (e) {
    return `Erreur impression du reçu : ${messageErreur(e)}`;
  }
}

export async function exporterEtiquettes(
  contenu: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
  nomFichier: string,
  sorties: SortiesComptoir,
): Promise<string> {
  try {
    const titre = `Étiquette ${contenu.code}`;
    const base64 = await sorties.creerPdf(definitionEtiquettes(contenu, format, copies, titre));
    const r = await sorties.enregistrerFichier(nomFichier, 'application/pdf', base64, false);
    return `${LIBELLES_FORMAT[format]} (${copies}) — ${r.message}`;
  } catch (e) {
    return `Erreur étiquette PDF : ${messageErreur(e)}`;
  }
}

export async function imprimerEtiquettes(
  contenu: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
  sorties: SortiesComptoir,
): Promise<string> {
  try {
    const titre = `Étiquette ${contenu.code}`;
    const r = await sorties.imprimer(renditionEtiquettes(contenu, format, copies, titre), titre);
    return r.ok ? `${LIBELLES_FORMAT[format]} (${copies}) envoyée(s) vers l'imprimante.` : r.message;
  } catch (e) {
    return `Erreur impression des étiquettes : ${messageErreur(e)}`;
  }
}
