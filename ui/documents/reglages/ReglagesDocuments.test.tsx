// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { superposerProfil } from '../../domain/profilStructure';
import { ouvrirBase } from '../../store/db';
import { chargerProfil } from '../../store/profil';
import { stockageMemoire } from '../../store/stockage';
import { ReglagesDocuments } from './ReglagesDocuments';

afterEach(cleanup);

function monter(options: { lancerCycleWifi?: () => Promise<void> } = {}) {
  const db = ouvrirBase(`test-reglages-${crypto.randomUUID()}`);
  const surProfilEnregistre = vi.fn();
  const signaler = vi.fn();
  render(
    <ReglagesDocuments
      db={db}
      utilisateur="jean"
      profil={superposerProfil({ nomOrganisme: 'Atelier Mpila' })}
      stockage={stockageMemoire()}
      surProfilEnregistre={surProfilEnregistre}
      signaler={signaler}
      {...options}
    />,
  );
  return { db, surProfilEnregistre, signaler };
}

describe('document settings sections', () => {
  it('keeps unsaved identity edits when a check box saves at once, then runs one team cycle', async () => {
    const lancerCycleWifi = vi.fn().mockResolvedValue(undefined);
    const { db, surProfilEnregistre, signaler } = monter({ lancerCycleWifi });
    fireEvent.change(screen.getByLabelText('Ville signature'), { target: { value: 'Dolisie' } });
    fireEvent.change(screen.getByLabelText('Pays & devise'), { target: { value: 'CD' } });
    fireEvent.click(screen.getByLabelText('Apposer ma signature'));
    await waitFor(() =>
      expect(signaler).toHaveBeenCalledWith('Identité et préférences documentaires enregistrées.'),
    );
    expect(await chargerProfil(db)).toMatchObject({
      villeSignature: 'Dolisie',
      devise: 'CDF',
      apposerSignature: true,
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
    });
    expect(surProfilEnregistre).toHaveBeenCalledWith(expect.objectContaining({ devise: 'CDF' }));
    await waitFor(() => expect(lancerCycleWifi).toHaveBeenCalledTimes(1));
  });

  it('reports a store failure, keeps the edits on screen and hands nothing to the root', async () => {
    const { db, surProfilEnregistre, signaler } = monter();
    vi.spyOn(db, 'transaction').mockRejectedValue(new Error('base fermée'));
    fireEvent.change(screen.getByLabelText('Entreprise *'), { target: { value: 'Atelier Bacongo' } });
    fireEvent.click(screen.getByRole('button', { name: "Enregistrer l'identité" }));
    await waitFor(() => expect(signaler).toHaveBeenCalledWith('Enregistrement impossible : base fermée'));
    expect(surProfilEnregistre).not.toHaveBeenCalled();
    expect(screen.getByLabelText<HTMLInputElement>('Entreprise *').value).toBe('Atelier Bacongo');
  });

  it('shows a profile replaced from outside (a restored backup), so a save cannot write the old one back', async () => {
    const db = ouvrirBase(`test-reglages-${crypto.randomUUID()}`);
    const proprietes = {
      db,
      utilisateur: 'jean',
      stockage: stockageMemoire(),
      surProfilEnregistre: vi.fn(),
      signaler: vi.fn(),
    };
    const { rerender } = render(
      <ReglagesDocuments {...proprietes} profil={superposerProfil({ nomOrganisme: 'Ancien nom' })} />,
    );
    rerender(
      <ReglagesDocuments {...proprietes} profil={superposerProfil({ nomOrganisme: 'Atelier restauré' })} />,
    );
    expect(screen.getByLabelText<HTMLInputElement>('Entreprise *').value).toBe('Atelier restauré');
    fireEvent.click(screen.getByRole('button', { name: "Enregistrer l'identité" }));
    await waitFor(() => expect(proprietes.signaler).toHaveBeenCalled());
    expect((await chargerProfil(db)).nomOrganisme).toBe('Atelier restauré');
  });

  it('refuses a file that is not an image and leaves the profile as it was', async () => {
    const { db, signaler } = monter();
    const entree = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    fireEvent.change(entree, { target: { files: [new File(['texte'], 'logo.png', { type: 'image/png' })] } });
    await waitFor(() => expect(signaler).toHaveBeenCalledWith('Impossible de charger ce fichier image.'));
    expect(await db.parametres.count()).toBe(0);
    expect(screen.queryByRole('img')).toBeNull();
  });
});
