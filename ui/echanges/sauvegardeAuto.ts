// The automatic backup run: build the file in the worker, hand it to the host in pieces, note
// the result, then remove the files the retention rule lets go. One run at a time; a failure is
// noted and said, never thrown at the work in progress.
import { messageErreur } from '../domain/erreurs';
import { fichiersASupprimer, jourLocal, sauvegardeDueAuDemarrage } from '../domain/retentionSauvegardes';
import type { CommandesHote, NomCommande } from '../host/commandes';
import { nomFichierSauvegarde } from '../store/chiffrement';
import type { BaseTekvor } from '../store/db';
import { noterEchecSauvegarde, noterSauvegardeReussie } from '../store/etatSauvegarde';
import { construireFichierSauvegardeAuto } from '../store/lancerSauvegardeAuto';
import { lireReglageSauvegardeAuto, noterDemarrageSauvegardeAuto } from '../store/reglageSauvegardeAuto';

/** Bytes (ASCII characters) per bridge message: small enough that no message holds the window long. */
export const TAILLE_MORCEAU = 4 * 1024 * 1024;

export type Invoquer = <N extends NomCommande>(
  nom: N,
  args: CommandesHote[N]['args'],
) => Promise<CommandesHote[N]['resultat']>;

export interface ContexteSauvegardeAuto {
  db: BaseTekvor;
  invoquer: Invoquer;
  maintenantMs: () => number;
  /** Builds the file, ASCII text as bytes (the worker in the application; replaceable in tests). */
  construireFichier?: (db: BaseTekvor) => Promise<Uint8Array>;
}

export type ResultatSauvegardeAuto =
  { ok: true; chemin: string; supprimes: number; message: string } | { ok: false; message: string };

let enCours: Promise<ResultatSauvegardeAuto> | undefined;

async function ecrireEnMorceaux(
  ctx: ContexteSauvegardeAuto,
  dossier: string,
  nom: string,
  octets: Uint8Array,
) {
  const decodeur = new TextDecoder();
  let chemin: string | null = null;
  for (let debut = 0; debut < octets.length || debut === 0; debut += TAILLE_MORCEAU) {
    const fin = debut + TAILLE_MORCEAU >= octets.length;
    chemin = await ctx.invoquer('ecrire_sauvegarde', {
      dossier,
      nomFichier: nom,
      // The envelope is ASCII: a cut between two bytes never splits a character.
      morceau: decodeur.decode(octets.subarray(debut, debut + TAILLE_MORCEAU)),
      premier: debut === 0,
      dernier: fin,
    });
    if (fin) break;
  }
  return chemin ?? '';
}

/** Removes what the retention rule lets go; a file that cannot be removed now is retried next time. */
async function nettoyer(ctx: ContexteSauvegardeAuto, dossier: string): Promise<number> {
  const { fichiers } = await ctx.invoquer('lister_sauvegardes', { dossier });
  let supprimes = 0;
  for (const nom of fichiersASupprimer(fichiers.map((f) => f.nom))) {
    try {
      await ctx.invoquer('supprimer_sauvegarde', { dossier, nomFichier: nom });
      supprimes += 1;
    } catch {
      // Left for the next run.
    }
  }
  return supprimes;
}

async function executer(ctx: ContexteSauvegardeAuto): Promise<ResultatSauvegardeAuto> {
  const reglage = await lireReglageSauvegardeAuto(ctx.db);
  if (!reglage.actif) return { ok: false, message: 'Les sauvegardes automatiques ne sont pas activées.' };
  try {
    const fichier = await (ctx.construireFichier ?? construireFichierSauvegardeAuto)(ctx.db);
    const ms = ctx.maintenantMs();
    const chemin = await ecrireEnMorceaux(ctx, reglage.dossier, nomFichierSauvegarde(ms), fichier);
    await noterSauvegardeReussie(new Date(ms), ctx.db);
    let supprimes = 0;
    try {
      supprimes = await nettoyer(ctx, reglage.dossier);
    } catch {
      // The file is written: old files wait for the next run.
    }
    return { ok: true, chemin, supprimes, message: `Sauvegarde automatique enregistrée : ${chemin}` };
  } catch (e) {
    const message = `Échec de la sauvegarde automatique : ${messageErreur(e) || 'erreur inconnue'}`;
    await noterEchecSauvegarde(new Date(ctx.maintenantMs()), message, ctx.db);
    return { ok: false, message };
  }
}

/** Runs one backup; a call while one runs gets that run's result instead of starting another. */
export function sauvegarderAutomatiquement(ctx: ContexteSauvegardeAuto): Promise<ResultatSauvegardeAuto> {
  enCours ??= executer(ctx).finally(() => {
    enCours = undefined;
  });
  return enCours;
}

/** At start-up: runs the backup when this is the day's first start with it switched on. */
export async function sauvegardeAuDemarrage(
  ctx: ContexteSauvegardeAuto,
): Promise<ResultatSauvegardeAuto | undefined> {
  const reglage = await lireReglageSauvegardeAuto(ctx.db);
  const ms = ctx.maintenantMs();
  if (!sauvegardeDueAuDemarrage(reglage, ms)) return undefined;
  await noterDemarrageSauvegardeAuto(jourLocal(ms), ctx.db);
  return sauvegarderAutomatiquement(ctx);
}

/** Before the window closes: runs the backup when switched on; answers once done either way. */
export async function sauvegardeAvantFermeture(ctx: ContexteSauvegardeAuto): Promise<void> {
  try {
    if ((await lireReglageSauvegardeAuto(ctx.db)).actif) await sauvegarderAutomatiquement(ctx);
  } finally {
    await ctx.invoquer('fermeture_prete', {}).catch(() => undefined);
  }
}
