// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { enregistrerFichier } from './enregistrerFichier';
import { texteEnBase64 } from './enregistrerFichierTexte';
import { nomSysteme, type EnvironnementSortie } from './environnement';
import { partagerFichier } from './partager';

const PDF = texteEnBase64('%PDF-1.4 contenu');

/** A plain browser window whose downloads are recorded instead of happening. */
function navigateur() {
  const telecharges: { nom: string; type: string; taille: number }[] = [];
  const revoquees: string[] = [];
  const minuteries: { f: () => void; ms: number }[] = [];
  let blob: Blob | undefined;
  vi.spyOn(URL, 'createObjectURL').mockImplementation((b) => {
    blob = b as Blob;
    return 'blob:adresse-1';
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation((a) => void revoquees.push(a));
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    telecharges.push({ nom: this.download, type: blob!.type, taille: blob!.size });
  });
  const env: EnvironnementSortie = {
    hote: undefined,
    fenetre: window,
    systeme: 'Linux',
    minuterie: (f, ms) => void minuteries.push({ f, ms }),
  };
  return { env, telecharges, revoquees, minuteries };
}

afterEach(() => vi.restoreAllMocks());

describe('saving a file', () => {
  it.each([
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0', 'Windows'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)', 'Linux'],
  ])('inside the host, a failure names the system of %s and starts no download', async (agent, systeme) => {
    const { env, telecharges } = navigateur();
    const invoke = vi.fn().mockRejectedValue(new Error("Impossible d'écrire le fichier : disque plein"));
    const r = await enregistrerFichier('x.pdf', 'application/pdf', PDF, true, {
      ...env,
      hote: { invoke },
      systeme: nomSysteme(agent),
    });
    expect(r).toEqual({
      ok: false,
      message: `Échec d'enregistrement ${systeme} : Impossible d'écrire le fichier : disque plein`,
    });
    expect(invoke).toHaveBeenCalledWith('enregistrer_fichier_local', {
      dossierApp: 'TEKVOR Atelix Pro',
      nomFichier: 'x.pdf',
      contenuBase64: PDF,
      ouvrirApres: true,
    });
    expect(telecharges).toEqual([]);
    expect(URL.createObjectURL).not.toHaveBeenCalled();
  });

  it('names no system rather than a wrong one when the agent is unknown', async () => {
    const invoke = vi.fn().mockRejectedValue('refus');
    const r = await enregistrerFichier('x.pdf', 'application/pdf', PDF, false, {
      ...navigateur().env,
      hote: { invoke },
      systeme: nomSysteme('Inconnu/1.0'),
    });
    expect(r.message).toBe("Échec d'enregistrement : refus");
  });

  it('inside the host, reports the path written', async () => {
    const invoke = vi.fn().mockResolvedValue('/home/a/Documents/TEKVOR Atelix Pro/x.pdf');
    const r = await enregistrerFichier('x.pdf', 'application/pdf', PDF, false, {
      ...navigateur().env,
      hote: { invoke },
    });
    expect(r).toEqual({
      ok: true,
      chemin: '/home/a/Documents/TEKVOR Atelix Pro/x.pdf',
      message: 'Fichier enregistré dans : /home/a/Documents/TEKVOR Atelix Pro/x.pdf',
    });
  });

  it('in a browser, downloads the bytes under their name and releases the address 1500 ms later', async () => {
    const { env, telecharges, revoquees, minuteries } = navigateur();
    const r = await enregistrerFichier('x.pdf', 'application/pdf', PDF, true, env);
    expect(r).toEqual({ ok: true, chemin: 'x.pdf', message: 'Fichier « x.pdf » téléchargé.' });
    expect(telecharges).toEqual([{ nom: 'x.pdf', type: 'application/pdf', taille: 16 }]);
    expect(document.querySelectorAll('a').length).toBe(0);
    expect(minuteries.map((m) => m.ms)).toEqual([1500]);
    expect(revoquees).toEqual([]);
    minuteries[0].f();
    expect(revoquees).toEqual(['blob:adresse-1']);
  });

  it('in a browser, reports bad content as a download failure', async () => {
    const r = await enregistrerFichier(
      'x.pdf',
      'application/pdf',
      '@@ pas du base64',
      false,
      navigateur().env,
    );
    expect(r.ok).toBe(false);
    expect(r.message).toMatch(/^Échec du téléchargement : /);
    expect(r.chemin).toBeUndefined();
  });
});

describe('sharing a file', () => {
  it('saves it without opening it and says where it is', async () => {
    const invoke = vi.fn().mockResolvedValue('C:\\Users\\a\\Documents\\TEKVOR Atelix Pro\\x.pdf');
    const r = await partagerFichier('x.pdf', 'application/pdf', PDF, 'Fiche', {
      ...navigateur().env,
      hote: { invoke },
    });
    expect(invoke.mock.calls[0][1]).toMatchObject({ ouvrirApres: false });
    expect(r).toEqual({
      ok: true,
      chemin: 'C:\\Users\\a\\Documents\\TEKVOR Atelix Pro\\x.pdf',
      message: 'Fichier prêt à partager : C:\\Users\\a\\Documents\\TEKVOR Atelix Pro\\x.pdf',
    });
  });

  it('passes the save failure on unchanged', async () => {
    const invoke = vi.fn().mockRejectedValue(new Error('accès refusé'));
    const r = await partagerFichier('x.pdf', 'application/pdf', PDF, 'Fiche', {
      ...navigateur().env,
      hote: { invoke },
      systeme: 'Windows',
    });
    expect(r).toEqual({ ok: false, message: "Échec d'enregistrement Windows : accès refusé" });
  });

  it('in a browser, names the downloaded file', async () => {
    const r = await partagerFichier('x.pdf', 'application/pdf', PDF, 'Fiche', navigateur().env);
    expect(r).toEqual({ ok: true, chemin: 'x.pdf', message: 'Fichier prêt à partager : x.pdf' });
  });
});
