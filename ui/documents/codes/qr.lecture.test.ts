// The encoder's symbols read back by a standard reader: each image is drawn by Chromium from the
// very data URI the team screen shows, captured as PNG, and decoded by zbarimg.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { encoderQr, imageQr } from '../../domain/codes/qr';

/** A text of exactly n bytes, with digits, letters and URL punctuation. */
const texteDe = (n: number) =>
  Array.from({ length: n }, (_, i) => 'abcXYZ0123456789/:?=&-_.~'[(i * 7) % 25]).join('');

const CAS: [string, string][] = [
  ...[0, 17, 18, 53, 54, 78, 106, 134, 154, 192].map((n): [string, string] => [`${n} bytes`, texteDe(n)]),
  ['an invitation link', 'http://192.168.1.34:8787/rejoindre-equipe?invite=482615'],
  [
    'a long invitation link',
    'http://192.168.100.254:65535/rejoindre-equipe?invite=000917&nom=Atelier%20Mpila',
  ],
  ['accented text', 'Atelier Mpila — Brazzaville, Congo : réparation et dépannage'],
];

let navigateur: Browser;
let page: Page;
let dossier: string;

beforeAll(async () => {
  navigateur = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox'],
  });
  page = await navigateur.newPage();
  dossier = mkdtempSync(join(tmpdir(), 'tekvor-qr-'));
}, 30_000);

afterAll(async () => {
  await navigateur?.close();
  rmSync(dossier, { recursive: true, force: true });
});

async function lireSymbole(texte: string): Promise<string> {
  await page.setContent(
    `<body style="margin:0;background:#fff"><img id="qr" src="${imageQr(texte, 200)}" width="400" height="400"></body>`,
  );
  const fichier = join(dossier, 'qr.png');
  writeFileSync(fichier, await page.locator('#qr').screenshot());
  // --raw prints the payload alone; zbarimg exits 4 when it finds no symbol.
  return execFileSync('zbarimg', ['--quiet', '--raw', fichier], { encoding: 'utf8' }).replace(/\n$/, '');
}

describe('QR symbols read back by zbarimg', () => {
  it.each(CAS)(
    '%s',
    async (_nom, texte) => {
      expect(await lireSymbole(texte)).toBe(texte);
    },
    20_000,
  );

  it('a 250-byte text reads back as its first 192 bytes', async () => {
    const texte = texteDe(250);
    expect(encoderQr(texte).version).toBe(8);
    expect(await lireSymbole(texte)).toBe(texte.slice(0, 192));
  }, 20_000);
});
