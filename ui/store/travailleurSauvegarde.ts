// The backup worker: reads the records, encrypts and lays out the file text off the window's
// thread, so that a large workshop's backup never freezes the window. It opens its own
// connection to the same store (by name) and answers the text or the error's message.
import { ouvrirBase } from './db';
import { texteSauvegardeAuto } from './fichierSauvegardeAuto';

self.onmessage = async (evenement: MessageEvent<{ nomBase: string }>) => {
  const db = ouvrirBase(evenement.data.nomBase);
  try {
    self.postMessage({ texte: await texteSauvegardeAuto(db) });
  } catch (e) {
    self.postMessage({ erreur: e instanceof Error ? e.message : String(e) });
  } finally {
    db.close();
  }
};
