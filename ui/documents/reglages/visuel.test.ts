import { describe, expect, it } from 'vitest';
import { lireVisuel, MESSAGE_IMAGE_ILLISIBLE } from './visuel';

const PNG = Uint8Array.from([
  0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52,
]);
const JPEG = Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46]);
const WEBP = Uint8Array.from([0x52, 0x49, 0x46, 0x46, 24, 0, 0, 0, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50]);

describe('importing a visual', () => {
  it.each([
    ['PNG', PNG, 'image/png'],
    ['JPEG', JPEG, 'image/jpeg'],
    ['WebP', WEBP, 'image/webp'],
  ])('reads a %s file as a data URL of its bytes', async (_nom, octets, type) => {
    const dataUrl = await lireVisuel(new Blob([octets], { type: 'application/octet-stream' }));
    const [entete, base64] = dataUrl.split(',');
    expect(entete).toBe(`data:${type};base64`);
    expect(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))).toEqual(octets);
  });

  it.each([
    ['a text file named like an image', new Blob(['bonjour'], { type: 'image/png' })],
    ['an empty file', new Blob([])],
    ['a GIF', new Blob(['GIF89a....'], { type: 'image/gif' })],
    [
      'a RIFF file that is not WebP',
      new Blob([Uint8Array.from([0x52, 0x49, 0x46, 0x46, 0, 0, 0, 0, 0x57, 0x41, 0x56, 0x45])]),
    ],
  ])('refuses %s with the user message', async (_cas, fichier) => {
    await expect(lireVisuel(fichier)).rejects.toThrow(MESSAGE_IMAGE_ILLISIBLE);
  });

  it('reports a file that cannot be read with the same message', async () => {
    const illisible = { arrayBuffer: () => Promise.reject(new Error('NotReadableError')) } as unknown as Blob;
    await expect(lireVisuel(illisible)).rejects.toThrow(MESSAGE_IMAGE_ILLISIBLE);
  });

  it('reads a large image without exceeding argument limits', async () => {
    const grand = new Uint8Array(300_000);
    grand.set(PNG);
    const dataUrl = await lireVisuel(new Blob([grand]));
    expect(dataUrl.length).toBe('data:image/png;base64,'.length + 400_000);
  });
});
