import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, expect, it } from 'vitest';
import { VERSION_APPLICATION } from './domain/application';
import { versionProjet } from './versionProjet';

function fichierCMake(texte: string): URL {
  const chemin = join(mkdtempSync(join(tmpdir(), 'version-')), 'CMakeLists.txt');
  writeFileSync(chemin, texte);
  return pathToFileURL(chemin);
}

describe('version of the application', () => {
  it('is the CMake project version, in the interface too', () => {
    expect(versionProjet()).toMatch(/^\d+\.\d+\.\d+$/);
    expect(VERSION_APPLICATION).toBe(versionProjet());
  });

  it('reads the project line, spread over lines or not, and refuses a file without one', () => {
    expect(versionProjet(fichierCMake('project(x VERSION 2.3.4 LANGUAGES CXX)'))).toBe('2.3.4');
    expect(
      versionProjet(fichierCMake('# project(old VERSION 0.0.1\nproject(\n  y\n  VERSION 10.0.12)')),
    ).toBe('10.0.12');
    expect(() => versionProjet(fichierCMake('project(z LANGUAGES CXX)'))).toThrow(/Aucune version de projet/);
  });
});
