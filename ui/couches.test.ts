// The interface's layers, checked by the imports themselves: a file may import from its own
// folder and from the folders below it, never from one above. The order, from the bottom:
//   domain   — definitions and rules, pure: no application code, no package
//   host     — the typed bridge client
//   store    — the only code that touches Dexie (and the key-value storage adapter)
//   donnees  — the one records access screens use, with its one change feed
//   commun   — small interface pieces every screen uses (window facts, icons)
//   identity — owner set-up, unlock, automatic lock
//   echanges — backup, restore and sync controls, the conflict dialog
//   modules  — the module screen: list, record view, form, field inputs, CSV
//   shell    — the root, navigation, menus and the other screens
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const COUCHES = [
  'domain',
  'host',
  'store',
  'donnees',
  'commun',
  'identity',
  'documents',
  'echanges',
  'modules',
  'team',
  'shell',
] as const;
const RACINE = dirname(fileURLToPath(import.meta.url));

function sources(dossier: string): string[] {
  return readdirSync(join(RACINE, dossier), { withFileTypes: true }).flatMap((e) => {
    const chemin = join(dossier, e.name);
    if (e.isDirectory()) return sources(chemin);
    return /\.(ts|tsx)$/.test(e.name) ? [chemin] : [];
  });
}

/** Every module a file imports, as written (`import … from`, `import '…'`, `vi.mock('…')`). */
function importsDe(texte: string): string[] {
  const trouves: string[] = [];
  for (const m of texte.matchAll(/(?:\bfrom|^import|\bvi\.mock\(|\bimport\()\s*['"]([^'"]+)['"]/gm))
    trouves.push(m[1]);
  return trouves;
}

const coucheDe = (chemin: string) => COUCHES.indexOf(chemin.split('/')[0] as (typeof COUCHES)[number]);

const FICHIERS = COUCHES.flatMap((c) => sources(c));

describe('layers of the interface', () => {
  it('finds the imports of a file, static, side-effect, mocked and dynamic', () => {
    const texte =
      "import a from './a';\nimport './b.css';\nvi.mock('../c');\nconst d = await import('../../d');";
    expect(importsDe(texte)).toEqual(['./a', './b.css', '../c', '../../d']);
  });

  it('has no import that runs from a lower layer up to a higher one', () => {
    const fautes: string[] = [];
    for (const fichier of FICHIERS) {
      const texte = readFileSync(join(RACINE, fichier), 'utf8');
      for (const cible of importsDe(texte).filter((i) => i.startsWith('.'))) {
        const vers = relative(RACINE, resolve(RACINE, dirname(fichier), cible));
        const couche = coucheDe(vers);
        if (couche < 0) fautes.push(`${fichier} → ${cible} (hors des couches)`);
        else if (couche > coucheDe(fichier)) fautes.push(`${fichier} → ${cible}`);
      }
    }
    expect(fautes).toEqual([]);
  });

  it('keeps the domain free of packages and Dexie inside the store', () => {
    const fautes: string[] = [];
    for (const fichier of FICHIERS) {
      const paquets = importsDe(readFileSync(join(RACINE, fichier), 'utf8')).filter(
        (i) => !i.startsWith('.'),
      );
      const essai = /\.test\.tsx?$/.test(fichier);
      if (fichier.startsWith('domain/') && paquets.some((p) => !(essai && p === 'vitest')))
        fautes.push(`${fichier} : ${paquets.join(', ')}`);
      if (!fichier.startsWith('store/') && paquets.some((p) => p === 'dexie' || p.startsWith('dexie/')))
        fautes.push(`${fichier} : dexie`);
    }
    expect(fautes).toEqual([]);
  });
});
