// When the records were last saved to a backup file, and whether the last automatic attempt
// failed: the home screen shows its age and warns, the automatic backup writes it. Kept in
// `meta` (not in backups: it describes this PC, not the records).
import { base, type BaseTekvor } from './db';
import { META_ETAT_SAUVEGARDE } from './schema';

export interface EtatSauvegarde {
  /** Time of the last backup file written (by hand or automatically), ISO timestamp. */
  readonly derniereReussie?: string;
  /** The last automatic backup that failed, when none succeeded after it. */
  readonly dernierEchec?: { readonly le: string; readonly message: string };
}

function lireEtat(valeur: unknown): EtatSauvegarde {
  if (!valeur || typeof valeur !== 'object') return {};
  const v = valeur as Record<string, unknown>;
  const echec = v.dernierEchec as Record<string, unknown> | undefined;
  return {
    ...(typeof v.derniereReussie === 'string' ? { derniereReussie: v.derniereReussie } : {}),
    ...(echec && typeof echec.le === 'string' && typeof echec.message === 'string'
      ? { dernierEchec: { le: echec.le, message: echec.message } }
      : {}),
  };
}

export async function lireEtatSauvegarde(db: BaseTekvor = base()): Promise<EtatSauvegarde> {
  return lireEtat((await db.meta.get(META_ETAT_SAUVEGARDE))?.valeur);
}

/** A backup file was written at `le`: it is the newest, and any earlier failure is over. */
export async function noterSauvegardeReussie(le: Date, db: BaseTekvor = base()): Promise<void> {
  await db.meta.put({ cle: META_ETAT_SAUVEGARDE, valeur: { derniereReussie: le.toISOString() } });
}

/** An automatic backup failed at `le`; the last success is kept. */
export async function noterEchecSauvegarde(
  le: Date,
  message: string,
  db: BaseTekvor = base(),
): Promise<void> {
  await db.transaction('rw', db.meta, async () => {
    const avant = await lireEtatSauvegarde(db);
    await db.meta.put({
      cle: META_ETAT_SAUVEGARDE,
      valeur: { ...avant, dernierEchec: { le: le.toISOString(), message } },
    });
  });
}
