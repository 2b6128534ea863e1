// The automatic backup's setting on this PC, in `meta`: on/off, the folder ('' for the default
// one under the documents), the day of the last start that made a backup, and what encrypts
// without the passphrase. The passphrase is typed once when switching on; only its salt and the
// key derived from it are kept: preferably as a key the web view will use but never hand out
// (non-extractable), else — where the store cannot keep such a key — as the key's bytes.
import { base, type BaseTekvor } from './db';
import {
  deriverOctetsCle,
  ITERATIONS_PBKDF2,
  MESSAGE_PHRASE_TROP_COURTE,
  nouveauSel,
  phraseAcceptable,
} from './chiffrement';
import { META_SAUVEGARDE_AUTO } from './schema';

/** How the key is kept: a web view key object, or its 32 bytes. */
export type FormeCle = 'cle-non-exportable' | 'octets';

export interface ReglageSauvegardeAuto {
  readonly actif: boolean;
  /** The folder as typed; '' is the default one. */
  readonly dossier: string;
  /** Local day (year-month-day) of the last start that ran the backup. */
  readonly dernierJourDemarrage?: string;
  /** Present while switched on. */
  readonly formeCle?: FormeCle;
}

interface CleGardee {
  readonly sel: Uint8Array<ArrayBuffer>;
  readonly iterations: number;
  readonly cle?: CryptoKey;
  readonly octets?: Uint8Array<ArrayBuffer>;
}

interface Stocke {
  actif: boolean;
  dossier: string;
  dernierJourDemarrage?: string;
  cle?: CleGardee;
}

/** What encrypts a backup file: the key, with the salt and iterations the file must carry. */
export interface CleSauvegarde {
  readonly cle: CryptoKey;
  readonly sel: Uint8Array<ArrayBuffer>;
  readonly iterations: number;
}

async function lireStocke(db: BaseTekvor): Promise<Stocke> {
  const v = (await db.meta.get(META_SAUVEGARDE_AUTO))?.valeur as Partial<Stocke> | undefined;
  return {
    actif: v?.actif === true,
    dossier: typeof v?.dossier === 'string' ? v.dossier : '',
    ...(typeof v?.dernierJourDemarrage === 'string' ? { dernierJourDemarrage: v.dernierJourDemarrage } : {}),
    ...(v?.cle && typeof v.cle === 'object' ? { cle: v.cle } : {}),
  };
}

async function modifier(db: BaseTekvor, changement: (s: Stocke) => Stocke): Promise<void> {
  await db.transaction('rw', db.meta, async () => {
    await db.meta.put({ cle: META_SAUVEGARDE_AUTO, valeur: changement(await lireStocke(db)) });
  });
}

export async function lireReglageSauvegardeAuto(db: BaseTekvor = base()): Promise<ReglageSauvegardeAuto> {
  const s = await lireStocke(db);
  const forme: FormeCle | undefined = s.cle?.cle
    ? 'cle-non-exportable'
    : s.cle?.octets
      ? 'octets'
      : undefined;
  return {
    actif: s.actif && forme !== undefined,
    dossier: s.dossier,
    ...(s.dernierJourDemarrage ? { dernierJourDemarrage: s.dernierJourDemarrage } : {}),
    ...(forme ? { formeCle: forme } : {}),
  };
}

const importerCle = (octets: Uint8Array<ArrayBuffer>) =>
  crypto.subtle.importKey('raw', octets, { name: 'AES-GCM', length: 256 }, false, ['encrypt']);

/**
 * Switches on: derives the key from `phrase` once (with a fresh salt) and keeps it, never the
 * phrase. Refuses a phrase shorter than six characters. Answers how the key is kept.
 */
export async function activerSauvegardeAuto(
  phrase: string,
  dossier: string,
  db: BaseTekvor = base(),
  iterations: number = ITERATIONS_PBKDF2,
): Promise<FormeCle> {
  if (!phraseAcceptable(phrase)) throw new Error(MESSAGE_PHRASE_TROP_COURTE);
  const sel = nouveauSel();
  const octets = await deriverOctetsCle(phrase, sel, iterations);
  const cle = await importerCle(octets);
  const ecrire = (garde: CleGardee) => modifier(db, (s) => ({ ...s, actif: true, dossier, cle: garde }));
  try {
    await ecrire({ sel, iterations, cle });
    // A store that accepts the key object but hands back something else is no keeper either.
    if ((await lireReglageSauvegardeAuto(db)).formeCle === 'cle-non-exportable') return 'cle-non-exportable';
  } catch {
    // The store cannot keep a key object (a DataCloneError): keep the bytes instead.
  }
  await ecrire({ sel, iterations, octets });
  return 'octets';
}

/** Switches off and forgets the key: switching on again asks for the passphrase. */
export async function desactiverSauvegardeAuto(db: BaseTekvor = base()): Promise<void> {
  await modifier(db, ({ dossier, dernierJourDemarrage }) => ({
    actif: false,
    dossier,
    ...(dernierJourDemarrage ? { dernierJourDemarrage } : {}),
  }));
}

export async function changerDossierSauvegardeAuto(dossier: string, db: BaseTekvor = base()): Promise<void> {
  await modifier(db, (s) => ({ ...s, dossier }));
}

export async function noterDemarrageSauvegardeAuto(jour: string, db: BaseTekvor = base()): Promise<void> {
  await modifier(db, (s) => ({ ...s, dernierJourDemarrage: jour }));
}

/** The kept key, ready to encrypt; undefined while switched off. */
export async function cleSauvegardeAuto(db: BaseTekvor = base()): Promise<CleSauvegarde | undefined> {
  const s = await lireStocke(db);
  if (!s.actif || !s.cle) return undefined;
  const { sel, iterations } = s.cle;
  if (s.cle.cle) return { cle: s.cle.cle, sel, iterations };
  if (s.cle.octets) return { cle: await importerCle(s.cle.octets), sel, iterations };
  return undefined;
}
