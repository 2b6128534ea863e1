// The Windows installer under wine, silently as an IT shop deploys it: install per user, the
// files, shortcuts and uninstall entry in place, the installed exe answering --version; install
// again over it with the shop's data kept; uninstall, data still kept. Run by
// scripts/test-windows.sh (TEKVOR_WINDOWS_SETUP, WINEPREFIX).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const SETUP = process.env.TEKVOR_WINDOWS_SETUP;
const PREFIXE = process.env.WINEPREFIX;
const NOM = 'TEKVOR Atelix Pro';
const CLE = `HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${NOM}`;

const wine = (args) => spawnSync('wine', args, { encoding: 'utf8', timeout: 120_000 });

describe(
  "l'installateur Windows sous wine",
  { skip: !SETUP && 'TEKVOR_WINDOWS_SETUP absent', timeout: 300_000 },
  () => {
    const utilisateur = readdirSync(join(PREFIXE ?? '/', 'drive_c', 'users')).find((u) => u !== 'Public');
    const profil = join(PREFIXE ?? '/', 'drive_c', 'users', utilisateur ?? '');
    const local = join(profil, 'AppData', 'Local');
    const dossier = join(local, 'Programs', NOM);
    const exe = join(dossier, 'tekvor_atelix.exe');
    const menu = join(
      profil,
      'AppData',
      'Roaming',
      'Microsoft',
      'Windows',
      'Start Menu',
      'Programs',
      `${NOM}.lnk`,
    );
    const bureau = join(profil, 'Desktop', `${NOM}.lnk`);
    const donnees = join(local, 'com.tekvor.atelix', 'garde.txt');
    const version = readFileSync(new URL('../../../CMakeLists.txt', import.meta.url), 'utf8').match(
      /project\(tekvor_atelix VERSION ([0-9.]+)/,
    )[1];

    const installer = () => {
      const r = wine([SETUP, '/S']);
      assert.equal(r.status, 0, r.stderr);
      execFileSync('wineserver', ['-w']);
    };

    it('installs per user with its shortcuts and uninstall entry, and the exe answers --version', () => {
      assert.ok(SETUP.endsWith(`TEKVOR-Atelix-Pro-${version}-setup.exe`), SETUP);
      installer();
      for (const f of [exe, join(dossier, 'desinstaller.exe'), menu, bureau]) assert.ok(existsSync(f), f);
      const cle = wine(['reg', 'query', CLE]);
      assert.equal(cle.status, 0, cle.stderr);
      assert.match(cle.stdout, new RegExp(`DisplayVersion\\s+REG_SZ\\s+${version.replaceAll('.', '\\.')}`));
      assert.match(
        cle.stdout,
        /UninstallString\s+REG_SZ\s+"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\TEKVOR Atelix Pro\\desinstaller\.exe"/,
      );
      const v = wine([exe, '--version']);
      assert.equal(v.stdout.trim(), `${NOM} ${version}`);
    });

    it('installs again over it and keeps the data; uninstalls and still keeps the data', () => {
      mkdirSync(join(local, 'com.tekvor.atelix'), { recursive: true });
      writeFileSync(donnees, 'fiches de l’atelier');
      installer();
      assert.ok(existsSync(exe));
      assert.equal(readFileSync(donnees, 'utf8'), 'fiches de l’atelier');

      // The uninstaller copies itself away and returns at once; the wineserver's end is its end.
      const r = wine([join(dossier, 'desinstaller.exe'), '/S']);
      assert.equal(r.status, 0, r.stderr);
      execFileSync('wineserver', ['-w']);
      for (const f of [exe, menu, bureau]) assert.ok(!existsSync(f), f);
      assert.notEqual(wine(['reg', 'query', CLE]).status, 0);
      assert.equal(readFileSync(donnees, 'utf8'), 'fiches de l’atelier');
    });
  },
);
