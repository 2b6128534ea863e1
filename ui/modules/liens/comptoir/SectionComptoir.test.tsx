// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MODULES } from '../../../domain/definitions';
import { superposerProfil } from '../../../domain/profilStructure';
import { FournisseurDonnees } from '../../../donnees/ContexteDonnees';
import { accesLocal } from '../../../donnees/local';
import { nouvelleBase } from '../../../store/outils-test';
import { SectionComptoir } from './SectionComptoir';

vi.mock('../../../documents/pdf/chargeur', () => ({
  creerPdfBase64: vi.fn(() => Promise.resolve('JVBERi0=')),
}));

afterEach(cleanup);

const TICKET = {
  id: 't1',
  numero_ticket: 'INT-2026-0427',
  nom_client: 'Mme Loemba',
  date_depot: '12/12/2026',
};

function monter(moduleId: string, enregistrement: Record<string, unknown>, profil = {}) {
  const db = nouvelleBase();
  const enregistrerFichier = vi.fn(() =>
    Promise.resolve({ ok: true, message: 'Fichier enregistré dans : /x.pdf' }),
  );
  const imprimer = vi.fn(() => Promise.resolve({ ok: true, message: 'ok' }));
  const signaler = vi.fn();
  render(
    <FournisseurDonnees acces={accesLocal(db, { utilisateur: 'proprio', formation: false })}>
      <SectionComptoir
        definition={MODULES.find((m) => m.id === moduleId)!}
        enregistrement={enregistrement}
        structure={superposerProfil(profil)}
        devise="FCFA"
        servePar="Grâce Mabiala"
        services={{ enregistrerFichier, imprimer, maintenant: () => new Date(2026, 11, 14, 9, 5) }}
        signaler={signaler}
      />
    </FournisseurDonnees>,
  );
  return { enregistrerFichier, imprimer, signaler, user: userEvent.setup() };
}

describe('the counter actions of a record view', () => {
  it.each([
    ['module1', ['Reçu', 'Étiquette']],
    ['module2', []],
    ['module3', ['Étiquette']],
    ['module4', []],
    ['module5', ['Reçu']],
  ])('%s offers %j', (moduleId, boutons) => {
    monter(moduleId, TICKET);
    expect(screen.queryAllByRole('button').map((b) => b.textContent)).toEqual(boutons);
  });

  it.each([
    [{}, '80mm'],
    [{ largeurRecuMm: 58 }, '58mm'],
  ])('saves the receipt PDF at the width of the settings %j', async (profil, largeur) => {
    const { enregistrerFichier, signaler, user } = monter('module1', TICKET, profil);
    await user.click(screen.getByRole('button', { name: 'Reçu' }));
    await user.click(screen.getByRole('button', { name: 'PDF du reçu' }));
    await vi.waitFor(() => expect(signaler).toHaveBeenCalled());
    expect(enregistrerFichier).toHaveBeenCalledWith(
      expect.stringMatching(new RegExp(`^recu-INT-2026-0427-${largeur}-\\d+\\.pdf$`)),
      'application/pdf',
      'JVBERi0=',
      false,
    );
    expect(signaler.mock.calls[0][0]).toMatch(/^Reçu \d\d mm — Fichier enregistré/);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('prints the receipt as a page of the paper width', async () => {
    const { imprimer, signaler, user } = monter(
      'module5',
      { id: 'c1', numero_piece: 'CAI-1', montant_entree: 5000 },
      { largeurRecuMm: 58 },
    );
    await user.click(screen.getByRole('button', { name: 'Reçu' }));
    await user.click(screen.getByRole('button', { name: 'Imprimer le reçu' }));
    await vi.waitFor(() => expect(signaler).toHaveBeenCalledWith("Reçu 58 mm envoyé vers l'imprimante."));
    const [, html] = imprimer.mock.calls[0] as unknown as [undefined, string];
    expect(html).toContain('@page { size: 58mm');
    expect(html).toContain('CAI-1');
  });

  it.each([
    ['Étiquette 62 × 29 mm', '3', '@page { size: 62mm 29mm', 3],
    ['Planche A4 de 3 × 8 étiquettes', '24', '@page { size: 210mm 297mm', 1],
  ])('prints the labels (%s, %s) as pages of that size', async (format, nombre, regle, pages) => {
    const { imprimer, signaler, user } = monter('module1', TICKET);
    await user.click(screen.getByRole('button', { name: 'Étiquette' }));
    await user.click(screen.getByLabelText(format));
    const copies = screen.getByLabelText(/Nombre d'étiquettes/);
    await user.clear(copies);
    await user.type(copies, nombre);
    await user.click(screen.getByRole('button', { name: 'Imprimer les étiquettes' }));
    await vi.waitFor(() =>
      expect(signaler).toHaveBeenCalledWith(`${format} (${nombre}) envoyée(s) vers l'imprimante.`),
    );
    const [, html] = imprimer.mock.calls[0] as unknown as [undefined, string];
    expect(html).toContain(regle);
    expect(html.match(/<div class="page">/g)).toHaveLength(pages);
    expect(html.match(/<svg /g)).toHaveLength(2 * Number(nombre));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('refuses a number of labels outside 1–24 and keeps the dialog open, then saves the sheet', async () => {
    const { enregistrerFichier, signaler, user } = monter('module1', TICKET);
    await user.click(screen.getByRole('button', { name: 'Étiquette' }));
    const copies = screen.getByLabelText(/Nombre d'étiquettes/);
    await user.clear(copies);
    await user.type(copies, '30');
    await user.click(screen.getByRole('button', { name: 'PDF des étiquettes' }));
    expect(screen.getByRole('alert').textContent).toBe("Saisissez un nombre d'étiquettes entre 1 et 24.");
    expect(enregistrerFichier).not.toHaveBeenCalled();
    await user.click(screen.getByLabelText('Planche A4 de 3 × 8 étiquettes'));
    await user.clear(copies);
    await user.type(copies, '24');
    await user.click(screen.getByRole('button', { name: 'PDF des étiquettes' }));
    await vi.waitFor(() =>
      expect(signaler).toHaveBeenCalledWith(expect.stringMatching(/^Planche A4 de 3 × 8 étiquettes \(24\)/)),
    );
    expect(enregistrerFichier).toHaveBeenCalledWith(
      expect.stringMatching(/^etiquette-INT-2026-0427-planche-\d+\.pdf$/),
      'application/pdf',
      'JVBERi0=',
      false,
    );
  });

  it('works from the keyboard: Enter on the focused main button, Enter in the number, Escape', async () => {
    const { enregistrerFichier, signaler, user } = monter('module1', TICKET);
    await user.click(screen.getByRole('button', { name: 'Reçu' }));
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'PDF du reçu' }));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(enregistrerFichier).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: 'Étiquette' }));
    const copies = screen.getByLabelText(/Nombre d'étiquettes/);
    await user.clear(copies);
    await user.type(copies, '0{Enter}');
    expect(screen.getByRole('alert').textContent).toBe("Saisissez un nombre d'étiquettes entre 1 et 24.");
    await user.clear(copies);
    await user.type(copies, '3{Enter}');
    await vi.waitFor(() =>
      expect(signaler).toHaveBeenCalledWith(expect.stringMatching(/^Étiquette 62 × 29 mm \(3\)/)),
    );
    expect(screen.queryByRole('dialog')).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Reçu' }));
    await user.keyboard('{Enter}');
    await vi.waitFor(() => expect(enregistrerFichier).toHaveBeenCalledTimes(2));
    expect(enregistrerFichier).toHaveBeenLastCalledWith(
      expect.stringMatching(/^recu-INT-2026-0427-80mm-/),
      'application/pdf',
      'JVBERi0=',
      false,
    );
  });
});
