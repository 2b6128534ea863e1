// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { environnementReel } from './environnement';
import { imprimer } from './imprimer';

const HTML =
  '<!doctype html><html><head><title>Fiche</title></head><body><h1>FICHE TICKET</h1></body></html>';

const cadre = () => document.querySelector('iframe');

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(window, 'print').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('printing through the hidden frame', () => {
  it('writes the page into an invisible frame, prints it after 180 ms and removes it 3000 ms later', async () => {
    const r = await imprimer(undefined, HTML, 'Fiche', 'portrait', environnementReel());
    expect(r).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
    const c = cadre()!;
    expect(c.contentDocument!.querySelector('h1')!.textContent).toBe('FICHE TICKET');
    expect(c.style).toMatchObject({ position: 'fixed', width: '0px', height: '0px', visibility: 'hidden' });
    const focus = vi.spyOn(c.contentWindow!, 'focus').mockImplementation(() => undefined);
    const print = vi.spyOn(c.contentWindow!, 'print').mockImplementation(() => undefined);

    vi.advanceTimersByTime(179);
    expect(print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(focus).toHaveBeenCalled();
    expect(print).toHaveBeenCalledTimes(1);
    expect(window.print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(2999);
    expect(cadre()).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(cadre()).toBeNull();
  });

  it('prints the main window when the frame refuses to print, and still removes the frame', async () => {
    await imprimer(undefined, HTML, 'Fiche', 'landscape', environnementReel());
    vi.spyOn(cadre()!.contentWindow!, 'focus').mockImplementation(() => undefined);
    vi.spyOn(cadre()!.contentWindow!, 'print').mockImplementation(() => {
      throw new Error('refus');
    });
    vi.advanceTimersByTime(180);
    expect(window.print).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(3000);
    expect(cadre()).toBeNull();
  });

  it('removes a frame without a document and prints the main window at once', async () => {
    vi.spyOn(HTMLIFrameElement.prototype, 'contentWindow', 'get').mockReturnValue(null);
    vi.spyOn(HTMLIFrameElement.prototype, 'contentDocument', 'get').mockReturnValue(null);
    const r = await imprimer(undefined, HTML, 'Fiche', 'portrait', environnementReel());
    expect(r).toEqual({ ok: true, message: "Fenêtre d'impression ouverte." });
    expect(cadre()).toBeNull();
    expect(window.print).toHaveBeenCalledTimes(1);
  });

  it('falls back to the main window, without throwing, when the frame cannot even be added', async () => {
    vi.spyOn(document.body, 'appendChild').mockImplementation(() => {
      throw new Error('DOM indisponible');
    });
    vi.mocked(window.print).mockImplementation(() => {
      throw new Error('impression bloquée');
    });
    const r = await imprimer('JVBERi0=', HTML, 'Fiche', 'portrait', environnementReel());
    expect(r).toEqual({ ok: true, message: "Fenêtre d'impression ouverte." });
    expect(window.print).toHaveBeenCalledTimes(1);
  });
});
