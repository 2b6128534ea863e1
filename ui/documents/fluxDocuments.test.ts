import { describe, expect, it, vi } from 'vitest';
import { superposerProfil } from '../domain/profilStructure';
import {
  fluxExport,
  fluxFicheVierge,
  fluxImpression,
  nomFichierDocument,
  nomFichierVierge,
  type SortiesDocument,
} from './fluxDocuments';
import type { DescriptionDocument } from './types';

const desc = (orientation: 'portrait' | 'landscape'): DescriptionDocument => ({
  titre: 'État — Caisse',
  dateDocument: '14/12/2026',
  structure: superposerProfil({}),
  entetes: ['A'],
  lignes: [['x']],
  signable: true,
  orientation,
});

function sorties() {
  return {
    rendrePdf: vi.fn(async () => 'JVBERi0='),
    enregistrerFichier: vi.fn(async (nom: string, _type?: string, _contenu?: string, _ouvrir?: boolean) => ({
      ok: true,
      chemin: `/home/u/Documents/TEKVOR Atelix Pro/${nom}`,
      message: `Fichier enregistré dans : /home/u/Documents/TEKVOR Atelix Pro/${nom}`,
    })),
    imprimer: vi.fn(async () => ({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." })),
  };
}

/** The default channels with some replaced, typed as the flows see them. */
const avec = (extra: Partial<SortiesDocument>) => ({ ...sorties(), ...extra });

describe('document flows', () => {
  it('export: saves a PDF under a .pdf name and names the orientation after the save message', async () => {
    const s = sorties();
    const message = await fluxExport(desc('landscape'), 'module1-landscape-1765700000000', false, s);
    expect(s.enregistrerFichier).toHaveBeenCalledWith(
      'module1-landscape-1765700000000.pdf',
      'application/pdf',
      'JVBERi0=',
      false,
    );
    expect(message).toBe(
      'Fichier enregistré dans : /home/u/Documents/TEKVOR Atelix Pro/module1-landscape-1765700000000.pdf (Paysage (A4 horizontal))',
    );
  });

  it('export: a failed save keeps its message and the label; a rendering error is reported, nothing saved', async () => {
    const echec = avec({
      enregistrerFichier: vi.fn(async () => ({
        ok: false,
        message: "Échec d'enregistrement Linux : disque plein",
      })),
    });
    expect(await fluxExport(desc('portrait'), 'a.pdf', true, echec)).toBe(
      "Échec d'enregistrement Linux : disque plein (Portrait (A4 vertical))",
    );
    const casse = avec({ rendrePdf: vi.fn(async () => Promise.reject(new Error('Image invalide'))) });
    expect(await fluxExport(desc('portrait'), 'a.pdf', false, casse)).toBe(
      'Erreur export PDF : Image invalide',
    );
    expect(casse.enregistrerFichier).not.toHaveBeenCalled();
  });

  it('print: hands the escaped HTML page and the title to the printer; errors are reported', async () => {
    const s = sorties();
    expect(await fluxImpression(desc('portrait'), s)).toBe(
      "Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))",
    );
    const [pdf, html, titre, orientation] = s.imprimer.mock.calls[0] as unknown as unknown[];
    expect(pdf).toBeUndefined();
    expect(html).toMatch(/^<!doctype html>/);
    expect([titre, orientation]).toEqual(['État — Caisse', 'portrait']);
    const casse = avec({ imprimer: vi.fn(async () => Promise.reject(new Error('pas de fenêtre'))) });
    expect(await fluxImpression(desc('portrait'), casse)).toBe('Erreur impression : pas de fenêtre');
  });

  it('blank form: saved without opening, with the orientation label, and a failure is not silent', async () => {
    const s = sorties();
    const message = await fluxFicheVierge(desc('landscape'), nomFichierVierge('module3', 'landscape'), s);
    expect(s.enregistrerFichier.mock.calls[0][0]).toBe('fiche-vierge-module3-landscape.pdf');
    expect(s.enregistrerFichier.mock.calls[0][3]).toBe(false);
    expect(message).toMatch(/fiche-vierge-module3-landscape\.pdf \(Paysage \(A4 horizontal\)\)$/);
    const casse = avec({ rendrePdf: vi.fn(async () => Promise.reject('Polices introuvables')) });
    expect(await fluxFicheVierge(desc('landscape'), 'x.pdf', casse)).toBe(
      'Erreur export PDF : Polices introuvables',
    );
  });

  it('names exported files by module, orientation and time', () => {
    expect(nomFichierDocument('module2', 'portrait', 1765700000123)).toBe(
      'module2-portrait-1765700000123.pdf',
    );
  });
});
