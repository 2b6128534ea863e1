// The backup worker: reads the records, encrypts and lays out the file text off the window's
// thread, so that a large workshop's backup never freezes the window. It opens its own connection
// to the same store (by name); the key comes with the request, already read by the window (which
// has just checked that the backups are on). The file goes back as bytes, transferred rather than
// copied, or the error's message.
import { ouvrirBase } from './db';
import { texteSauvegardeAuto } from './fichierSauvegardeAuto';
import type { CleSauvegarde } from './reglageSauvegardeAuto';

self.onmessage = async (evenement: MessageEvent<{ nomBase: string; cle: CleSauvegarde }>) => {
  const db = ouvrirBase(evenement.data.nomBase);
  try {
    const octets = new TextEncoder().encode(await texteSauvegardeAuto(db, evenement.data.cle));
    self.postMessage({ octets }, { transfer: [octets.buffer] });
  } catch (e) {
    self.postMessage({ erreur: e instanceof Error ? e.message : String(e) });
  } finally {
    db.close();
  }
};
