// Builds an automatic backup file's text in the backup worker; where no worker can run (or it
// cannot start), on the window's thread, whose reads and encryption are asynchronous anyway.
import type { BaseTekvor } from './db';
import { MESSAGE_SAUVEGARDE_AUTO_INACTIVE, texteSauvegardeAuto } from './fichierSauvegardeAuto';
import { cleSauvegardeAuto } from './reglageSauvegardeAuto';

export async function construireTexteSauvegardeAuto(db: BaseTekvor): Promise<string> {
  const cle = await cleSauvegardeAuto(db);
  if (!cle) throw new Error(MESSAGE_SAUVEGARDE_AUTO_INACTIVE);
  if (typeof Worker === 'undefined') return texteSauvegardeAuto(db, cle);
  let travailleur: Worker;
  try {
    travailleur = new Worker(new URL('./travailleurSauvegarde.ts', import.meta.url), { type: 'module' });
  } catch {
    return texteSauvegardeAuto(db, cle);
  }
  return new Promise<string>((resoudre, rejeter) => {
    travailleur.onmessage = (e: MessageEvent<{ texte?: string; erreur?: string }>) => {
      travailleur.terminate();
      if (typeof e.data.texte === 'string') resoudre(e.data.texte);
      else rejeter(new Error(e.data.erreur ?? 'Échec de la sauvegarde.'));
    };
    // The worker could not load: the window does the work.
    travailleur.onerror = (e) => {
      e.preventDefault();
      travailleur.terminate();
      texteSauvegardeAuto(db, cle).then(resoudre, rejeter);
    };
    travailleur.postMessage({ nomBase: db.name, cle });
  });
}
