// The application's version for the interface's build, read from the CMake project line: the one
// place it is written, so the host and the interface always show the same version.
import { readFileSync } from 'node:fs';

export function versionProjet(cmakeLists: URL = new URL('../CMakeLists.txt', import.meta.url)): string {
  const sansCommentaires = readFileSync(cmakeLists, 'utf8').replace(/#.*$/gm, '');
  const trouvee = /\bproject\(\s*\w+\s+VERSION\s+(\d+\.\d+\.\d+)\b/.exec(sansCommentaires);
  if (!trouvee) throw new Error(`Aucune version de projet dans ${cmakeLists.pathname}`);
  return trouvee[1];
}

/** The defines both the build and the tests hand to the interface. */
export const definesApplication = () => ({ __VERSION_APPLICATION__: JSON.stringify(versionProjet()) });
