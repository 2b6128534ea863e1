// What the backup and sync controls do once the user confirms: each flow returns the text of the
// message line, or raises the text the dialog keeps open with. The file save is handed in, so the
// flows run the same in the web view, in the browser and in the tests.
import { NOM_APPLICATION } from '../domain/application';
import { messageErreur } from '../domain/erreurs';
import type { ProfilStructure } from '../domain/profilStructure';
import type { ResultatSortie } from '../documents/types';
import {
  chiffrerSauvegarde,
  lireFichierSauvegarde,
  nomFichierSauvegarde,
  phraseAcceptable,
  texteEnveloppe,
} from '../store/chiffrement';
import { ajouterConflits } from '../store/conflits';
import type { BaseTekvor } from '../store/db';
import { restaurerContenu } from '../store/restauration';
import { noterSauvegardeReussie } from '../store/etatSauvegarde';
import { construireContenuSauvegarde } from '../store/sauvegarde';
import {
  construirePaquet,
  importerPaquet,
  lirePaquet,
  MESSAGE_PAQUET_INVALIDE,
  messageExportPaquet,
  messageImportPaquet,
  nomFichierPaquet,
  textePaquet,
} from '../store/synchro';

export const TYPE_JSON = 'application/json';
export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_SAUVEGARDE_ILLISIBLE = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const MESSAGE_ECHEC_SAUVEGARDE = 'Échec de la sauvegarde.';

/** The file save of the documents layer, as the flows use it (text in, never opened after). */
export type EnregistrerTexte = (
  nomFichier: string,
  typeMedia: string,
  texte: string,
) => Promise<ResultatSortie>;

export interface ContexteEchanges {
  db: BaseTekvor;
  utilisateur: string;
  enregistrer: EnregistrerTexte;
  /** Milliseconds since 1970, for the file names. */
  maintenantMs: () => number;
}

/** The dialog's own check, before any work: the passphrase as typed, spaces counted. */
export function erreurPhrase(phrase: string): string | undefined {
  return phraseAcceptable(phrase) ? undefined : MESSAGE_PHRASE_COURTE;
}

/**
 * Builds, encrypts and saves a backup. Returns the message line's text; a failure to build or
 * encrypt raises its own text (or the generic one) for the dialog to keep showing.
 */
export async function exporterSauvegarde(
  ctx: ContexteEchanges,
  profil: ProfilStructure,
  phrase: string,
): Promise<string> {
  let texte: string;
  try {
    const enveloppe = await chiffrerSauvegarde(await construireContenuSauvegarde(ctx.db, profil), phrase);
    texte = texteEnveloppe(enveloppe);
  } catch (e) {
    throw new Error(messageErreur(e) || MESSAGE_ECHEC_SAUVEGARDE, { cause: e });
  }
  const r = await ctx.enregistrer(nomFichierSauvegarde(ctx.maintenantMs()), TYPE_JSON, texte);
  // The home screen shows the age of the newest backup file, whoever wrote it.
  if (r.ok) await noterSauvegardeReussie(new Date(ctx.maintenantMs()), ctx.db);
  return r.ok ? `Sauvegarde chiffrée AES-256-GCM créée. ${r.message}` : r.message;
}

export interface RestaurationFaite {
  message: string;
  structure?: ProfilStructure;
}

/** Parses, decrypts and restores; any failure raises the one invalid-file message and restores nothing. */
export async function restaurerSauvegarde(
  ctx: ContexteEchanges,
  texte: string,
  phrase: string,
): Promise<RestaurationFaite> {
  try {
    const r = await restaurerContenu(ctx.db, await lireFichierSauvegarde(texte, phrase), ctx.utilisateur);
    return {
      message: `Sauvegarde restaurée : ${r.tablesRestaurees} module(s), ${r.lignesRestaurees} fiche(s).`,
      ...(r.structure ? { structure: r.structure } : {}),
    };
  } catch (e) {
    throw new Error(MESSAGE_SAUVEGARDE_ILLISIBLE, { cause: e });
  }
}

/** A short label of this installation for the package: the product and the workshop's name. */
export function libelleAppareil(profil: ProfilStructure): string {
  const nom = String(profil.nomOrganisme ?? '').trim();
  return nom ? `${NOM_APPLICATION} — ${nom}` : NOM_APPLICATION;
}

export async function exporterPaquetSync(ctx: ContexteEchanges, profil: ProfilStructure): Promise<string> {
  const paquet = await construirePaquet(ctx.db, libelleAppareil(profil));
  const r = await ctx.enregistrer(nomFichierPaquet(ctx.maintenantMs()), TYPE_JSON, textePaquet(paquet));
  return messageExportPaquet(paquet.tombstones.length, r);
}

/**
 * Imports a package's text; the conflicts it raises join the pending list. Any failure gives the
 * invalid-file message; what was already written stays (each table is written whole or not at all).
 */
export async function importerPaquetSync(ctx: ContexteEchanges, texte: string): Promise<string> {
  try {
    const r = await importerPaquet(ctx.db, lirePaquet(texte), ctx.utilisateur);
    ajouterConflits(r.conflits);
    return messageImportPaquet(r);
  } catch {
    return MESSAGE_PAQUET_INVALIDE;
  }
}
