// Builds an automatic backup file in the backup worker; where no worker can run (or it cannot
// start), on the window's thread, whose reads and encryption are asynchronous anyway. The file
// comes back as its bytes (the text is ASCII), handed over without a copy: a 100 MB text posted
// as a string costs the window one task of a third of a second to receive.
import type { BaseTekvor } from './db';
import { MESSAGE_SAUVEGARDE_AUTO_INACTIVE, texteSauvegardeAuto } from './fichierSauvegardeAuto';
import { cleSauvegardeAuto } from './reglageSauvegardeAuto';

export async function construireFichierSauvegardeAuto(db: BaseTekvor): Promise<Uint8Array> {
  const cle = await cleSauvegardeAuto(db);
  if (!cle) throw new Error(MESSAGE_SAUVEGARDE_AUTO_INACTIVE);
  const surLaFenetre = async () => new TextEncoder().encode(await texteSauvegardeAuto(db, cle));
  if (typeof Worker === 'undefined') return surLaFenetre();
  let travailleur: Worker;
  try {
    travailleur = new Worker(new URL('./travailleurSauvegarde.ts', import.meta.url), { type: 'module' });
  } catch {
    return surLaFenetre();
  }
  return new Promise<Uint8Array>((resoudre, rejeter) => {
    travailleur.onmessage = (e: MessageEvent<{ octets?: Uint8Array; erreur?: string }>) => {
      travailleur.terminate();
      if (e.data.octets instanceof Uint8Array) resoudre(e.data.octets);
      else rejeter(new Error(e.data.erreur ?? 'Échec de la sauvegarde.'));
    };
    // The worker could not load: the window does the work.
    travailleur.onerror = (e) => {
      e.preventDefault();
      travailleur.terminate();
      surLaFenetre().then(resoudre, rejeter);
    };
    travailleur.postMessage({ nomBase: db.name, cle });
  });
}
