import { describe, expect, it, vi } from 'vitest';
import type { EnvironnementSortie } from './environnement';
import { adresseWhatsApp, envoyerWhatsApp } from './whatsapp';

/** What WhatsApp reads back from the address: the recipient and the decoded text. */
function lire(url: string) {
  const u = new URL(url);
  return { origine: u.origin, destinataire: u.pathname.slice(1), texte: u.searchParams.get('text') };
}

describe('WhatsApp address', () => {
  it.each([
    ['+242 06 123 45 67', undefined, '242061234567'],
    ['(+225) 07-08-09-10-11', '+242 06 999 99 99', '2250708091011'],
    ['', '+242 06 999 99 99', '242069999999'],
    [undefined, '+242 06 999 99 99', '242069999999'],
    // A dialling code alone, as the invitation form prefills it, is no number.
    ['+242 ', '+243 81 000 11 22', '243810001122'],
    ['', undefined, ''],
    ['pas de numéro', '', ''],
    ['+242', '+225 ', ''],
  ])('recipient %j, default %j: WhatsApp opens on %j', (numero, parDefaut, chiffres) => {
    const url = adresseWhatsApp('Bonjour', numero, parDefaut);
    expect(lire(url)).toEqual({ origine: 'https://wa.me', destinataire: chiffres, texte: 'Bonjour' });
  });

  it('carries line feeds, asterisks, accents and ampersands intact, with nothing left unencoded', () => {
    const texte = '*Atelier Mpila*\nTicket n° TK-001 : réparé & prêt (écran)\nReste : 15 000 FCFA — merci !';
    const url = adresseWhatsApp(texte, '+242 06 123 45 67');
    expect(url.startsWith('https://wa.me/242061234567?text=')).toBe(true);
    expect(url.split('?text=')[1]).toMatch(/^[A-Za-z0-9%._~-]*$/);
    expect(url).toContain('%0A');
    expect(url).toContain('%2A');
    expect(lire(url)).toEqual({ origine: 'https://wa.me', destinataire: '242061234567', texte });
  });
});

function env(partiel: Partial<EnvironnementSortie>): EnvironnementSortie {
  return { hote: undefined, fenetre: undefined, systeme: 'Linux', minuterie: () => undefined, ...partiel };
}

describe('sending a WhatsApp message', () => {
  const MESSAGE = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

  it('asks the host first and opens no window when it succeeds', async () => {
    const invoke = vi.fn().mockResolvedValue(null);
    const open = vi.fn();
    const r = await envoyerWhatsApp(
      'Salut',
      '',
      undefined,
      env({ hote: { invoke }, fenetre: { open } as never }),
    );
    expect(invoke).toHaveBeenCalledWith('ouvrir_url_externe', { url: r.url });
    expect(open).not.toHaveBeenCalled();
    expect(r).toEqual({ ok: true, url: adresseWhatsApp('Salut'), message: MESSAGE });
  });

  it('falls back to a new window without opener or referrer when the host refuses', async () => {
    const invoke = vi.fn().mockRejectedValue(new Error('Adresse refusée'));
    const open = vi.fn();
    const r = await envoyerWhatsApp(
      'Salut',
      '242 06 12',
      undefined,
      env({ hote: { invoke }, fenetre: { open } as never }),
    );
    expect(open).toHaveBeenCalledWith('https://wa.me/2420612?text=Salut', '_blank', 'noopener,noreferrer');
    expect(r.ok).toBe(true);
  });

  it('reports, without throwing, a window that cannot be opened', async () => {
    const open = vi.fn(() => {
      throw new Error('bloqué');
    });
    const r = await envoyerWhatsApp('Salut', '', undefined, env({ fenetre: { open } as never }));
    expect(r).toMatchObject({ ok: false, message: "Impossible d'ouvrir WhatsApp : bloqué" });
  });
});

describe('the host lets the address through', () => {
  it('starts with the click-to-chat prefix that the host allows', async () => {
    const { readFile } = await import('node:fs/promises');
    const entete = await readFile(
      new URL('../../../src/commands/external_addresses.h', import.meta.url),
      'utf8',
    );
    const prefixe = /kWhatsAppPrefix = "([^"]+)"/.exec(entete)?.[1];
    expect(prefixe).toBe('https://wa.me/');
    const url = adresseWhatsApp('Bonjour');
    expect(url.startsWith(prefixe!) && url.length > prefixe!.length).toBe(true);
  });
});
