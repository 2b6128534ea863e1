// The text of an automatic backup file: the ordinary contents, encrypted with the kept key into
// the ordinary envelope. Runs in the backup worker (its own connection to the store), or on the
// window's thread where no worker can run.
import type { BaseTekvor } from './db';
import { chiffrerAvecCle, texteEnveloppe } from './chiffrement';
import { type CleSauvegarde, cleSauvegardeAuto } from './reglageSauvegardeAuto';
import { construireContenuSauvegarde } from './sauvegarde';

export const MESSAGE_SAUVEGARDE_AUTO_INACTIVE = 'Les sauvegardes automatiques ne sont pas activées.';

/** `cle` is read from the store when not handed in. */
export async function texteSauvegardeAuto(db: BaseTekvor, fournie?: CleSauvegarde): Promise<string> {
  const cle = fournie ?? (await cleSauvegardeAuto(db));
  if (!cle) throw new Error(MESSAGE_SAUVEGARDE_AUTO_INACTIVE);
  const contenu = await construireContenuSauvegarde(db);
  return texteEnveloppe(await chiffrerAvecCle(contenu, cle.cle, cle.sel, cle.iterations));
}
