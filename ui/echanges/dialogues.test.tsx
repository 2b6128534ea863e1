// @vitest-environment jsdom
import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ajouterConflits, type Conflit, conflitsEnAttente, reporterConflits } from '../store/conflits';
import { nouvelleBase } from '../store/outils-test';
import { DialogueConflit } from './DialogueConflit';
import { DialogueSauvegarde } from './DialogueSauvegarde';
import { messageReport } from './presentationConflit';

afterEach(() => {
  cleanup();
  reporterConflits();
});

describe('backup dialog', () => {
  it('refuses a short passphrase, clears the message on typing, and hands over the passphrase as typed', async () => {
    const u = userEvent.setup();
    const confirmer = vi.fn(() => Promise.resolve());
    render(<DialogueSauvegarde mode="export" confirmer={confirmer} annuler={() => undefined} />);
    expect(screen.getByRole('dialog', { name: 'Exporter une sauvegarde chiffrée' })).toBeTruthy();
    const champ = screen.getByLabelText('Phrase secrète *');
    expect(champ.getAttribute('type')).toBe('password');
    expect(champ.getAttribute('placeholder')).toBe('6 caractères minimum');
    await u.type(champ, 'abcd ');
    await u.click(screen.getByRole('button', { name: 'Chiffrer et enregistrer' }));
    expect(screen.getByRole('alert').textContent).toBe(
      'La phrase secrète doit contenir au moins 6 caractères.',
    );
    expect(confirmer).not.toHaveBeenCalled();
    await u.type(champ, ' ');
    expect(screen.queryByRole('alert')).toBeNull();
    await u.keyboard('{Enter}');
    expect(confirmer).toHaveBeenCalledWith('abcd  ');
  });

  it('stays open with the failure text and lets the user try again', async () => {
    const u = userEvent.setup();
    const confirmer = vi.fn(() =>
      Promise.reject(new Error('Phrase secrète incorrecte ou fichier de sauvegarde invalide.')),
    );
    render(<DialogueSauvegarde mode="restauration" confirmer={confirmer} annuler={() => undefined} />);
    await u.type(screen.getByLabelText('Phrase secrète *'), 'mauvaise');
    await u.click(screen.getByRole('button', { name: 'Déchiffrer et restaurer' }));
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
    );
    expect(screen.getByRole('button', { name: 'Déchiffrer et restaurer' })).toHaveProperty('disabled', false);
  });

  it('does nothing on confirmation when the chosen file is empty; Escape and "Annuler" close', async () => {
    const u = userEvent.setup();
    const confirmer = vi.fn(() => Promise.resolve());
    const annuler = vi.fn();
    render(<DialogueSauvegarde mode="restauration" fichierVide confirmer={confirmer} annuler={annuler} />);
    await u.type(screen.getByLabelText('Phrase secrète *'), 'abcdefgh{Enter}');
    expect(confirmer).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).toBeNull();
    await u.keyboard('{Escape}');
    await u.click(screen.getByRole('button', { name: 'Annuler' }));
    expect(annuler).toHaveBeenCalledTimes(2);
  });
});

const conflit = (id: string, source: Conflit['source'] = 'paquet'): Conflit => ({
  table: 'interventions_it',
  id,
  source,
  local: { id, nom_client: 'Ngoma', statut: 'Reçu', version_enregistrement: 4, op_uuid: 'a' },
  distant: { id, nom_client: 'Ngoma', statut: 'Livré', version_enregistrement: 4, op_uuid: 'b' },
});

describe('conflict dialog', () => {
  it('shows the first conflict with its count, badge and field table, differences highlighted', () => {
    render(
      <DialogueConflit
        db={nouvelleBase()}
        devise="FCFA"
        utilisateur="awa"
        signaler={() => undefined}
        surDonneesModifiees={() => undefined}
      />,
    );
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => ajouterConflits([conflit('abcdefghijklmnop', 'wifi'), conflit('second')]));
    const d = screen.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    expect(within(d).getByRole('heading').textContent).toBe('Conflit de synchronisation (2 restants)');
    expect(d.textContent).toContain('Fiche abcdefghijkl · Conflit Wi-Fi (HTTP 409)');
    expect(
      within(d)
        .getAllByRole('columnheader')
        .map((c) => c.textContent),
    ).toEqual(['Champ', 'Ma version locale (v4)', 'Version distante / Maître (v4)']);
    const lignes = within(d).getAllByRole('row').slice(1);
    expect(lignes.map((l) => [l.firstChild?.textContent, l.className])).toEqual([
      ['Client / TPE', ''],
      [expect.any(String), 'difference'],
    ]);
    expect(document.activeElement?.textContent).toBe('Garder ma version locale');
  });

  it('offers no forcing for an action over several records, and takes the current version by default', async () => {
    const u = userEvent.setup();
    const resolution = vi.fn(async () => ({ version: 4, message: "l'action n'a pas été enregistrée" }));
    render(
      <DialogueConflit
        db={nouvelleBase()}
        devise="FCFA"
        utilisateur="awa"
        signaler={() => undefined}
        surDonneesModifiees={() => undefined}
        resolutionCollaborateur={resolution}
      />,
    );
    act(() => ajouterConflits([{ ...conflit('abc', 'wifi'), groupe: { op_uuid: 'g-1', mutations: [] } }]));
    const d = screen.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    expect(d.textContent).toContain("Rien de cette action n'a été enregistré");
    expect(within(d).queryByRole('button', { name: 'Garder ma version locale' })).toBeNull();
    expect(document.activeElement?.textContent).toBe('Prendre la version distante');
    await u.keyboard('{Enter}');
    expect(resolution).toHaveBeenCalledWith(expect.objectContaining({ id: 'abc' }), 'distant');
  });

  it('disables its three buttons while a resolution runs, then shows the next conflict', async () => {
    const u = userEvent.setup();
    let finir: () => void = () => undefined;
    const resolution = vi.fn(
      () =>
        new Promise<{ version: number; message: string }>(
          (ok) =>
            (finir = () => ok({ version: 5, message: 'Conflit résolu sur abc (version locale conservée).' })),
        ),
    );
    const signaler = vi.fn();
    render(
      <DialogueConflit
        db={nouvelleBase()}
        devise="FCFA"
        utilisateur="awa"
        signaler={signaler}
        surDonneesModifiees={() => undefined}
        resolutionCollaborateur={resolution}
      />,
    );
    act(() => ajouterConflits([conflit('abc', 'wifi'), conflit('def')]));
    await u.click(screen.getByRole('button', { name: 'Garder ma version locale' }));
    for (const nom of ['Reporter', 'Prendre la version distante', 'Garder ma version locale'])
      expect(screen.getByRole('button', { name: nom })).toHaveProperty('disabled', true);
    await act(async () => finir());
    expect(resolution).toHaveBeenCalledWith(expect.objectContaining({ id: 'abc' }), 'local');
    expect(signaler).toHaveBeenCalledWith('Conflit résolu sur abc (version locale conservée).');
    expect(screen.getByRole('heading').textContent).toBe('Conflit de synchronisation (1 restant)');
  });

  it('resolves a package conflict on this device and "Reporter" drops the rest without writing', async () => {
    const u = userEvent.setup();
    const db = nouvelleBase();
    await db.table('interventions_it').bulkPut([conflit('a').local, conflit('b').local]);
    const signaler = vi.fn();
    render(
      <DialogueConflit
        db={db}
        devise="FCFA"
        utilisateur="awa"
        signaler={signaler}
        surDonneesModifiees={() => undefined}
      />,
    );
    act(() => ajouterConflits([conflit('a'), conflit('b')]));
    await u.click(screen.getByRole('button', { name: 'Prendre la version distante' }));
    await screen.findByText('Conflit de synchronisation (1 restant)');
    expect(await db.table('interventions_it').get('a')).toMatchObject({
      statut: 'Livré',
      version_enregistrement: 5,
    });
    expect(signaler).toHaveBeenCalledWith('Conflit résolu sur a (version distante appliquée).');
    signaler.mockClear();
    await u.click(screen.getByRole('button', { name: 'Reporter' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(signaler).toHaveBeenCalledWith(messageReport(1));
    expect(conflitsEnAttente()).toEqual([]);
    expect(await db.table('interventions_it').get('b')).toEqual(conflit('b').local);
  });

  it('sets every conflict aside on Escape and says so', async () => {
    const u = userEvent.setup();
    const signaler = vi.fn();
    render(
      <DialogueConflit
        db={nouvelleBase()}
        devise="CDF"
        utilisateur="awa"
        signaler={signaler}
        surDonneesModifiees={() => undefined}
      />,
    );
    act(() => ajouterConflits([conflit('a'), conflit('b'), conflit('c')]));
    await u.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(signaler).toHaveBeenCalledWith(
      "3 conflits reportés : aucune fiche n'a été modifiée. Pour choisir plus tard, importez de nouveau le paquet ou enregistrez de nouveau la fiche.",
    );
  });
});
