// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MESSAGE_DUREE_GARANTIE } from '../../../domain/liens/garantie';
import { PROFIL_PAR_DEFAUT, type ProfilStructure } from '../../../domain/profilStructure';
import { nouvelleBase } from '../../../store/outils-test';
import { chargerProfil } from '../../../store/profil';
import { SectionGarantie } from './SectionGarantie';

afterEach(cleanup);

function monter(profil: ProfilStructure) {
  const db = nouvelleBase();
  const surProfilEnregistre = vi.fn();
  const signaler = vi.fn();
  const lancerCycleWifi = vi.fn(() => Promise.resolve());
  render(
    <SectionGarantie
      db={db}
      utilisateur="proprio"
      profil={profil}
      surProfilEnregistre={surProfilEnregistre}
      lancerCycleWifi={lancerCycleWifi}
      signaler={signaler}
    />,
  );
  const champ = screen.getByLabelText('Durée de garantie (jours)') as HTMLInputElement;
  return { db, champ, surProfilEnregistre, signaler, lancerCycleWifi, user: userEvent.setup() };
}

describe('the guarantee length setting', () => {
  it('starts at 90 days and stores a new length in the profile, with its journal entry, for the phones too', async () => {
    const { db, champ, surProfilEnregistre, signaler, lancerCycleWifi, user } = monter({
      ...PROFIL_PAR_DEFAUT,
      nomOrganisme: 'Atelier Mpila',
    });
    expect(champ.value).toBe('90');
    await user.clear(champ);
    await user.type(champ, ' 180 {Enter}');
    await vi.waitFor(() => expect(lancerCycleWifi).toHaveBeenCalledTimes(1));
    const stocke = await chargerProfil(db);
    expect(stocke).toMatchObject({ nomOrganisme: 'Atelier Mpila', dureeGarantieJours: 180 });
    expect(surProfilEnregistre).toHaveBeenCalledWith(stocke);
    expect(signaler).toHaveBeenCalledWith('Durée de garantie enregistrée : 180 jours après la restitution.');
    expect(champ.value).toBe('180');
    expect(await db.journal.count()).toBe(1);
  });

  it.each(['', '-5', '12,5', 'trois mois', '4000'])(
    'refuses %j with a message and keeps the input',
    async (saisi) => {
      const { db, champ, surProfilEnregistre, user } = monter({
        ...PROFIL_PAR_DEFAUT,
        dureeGarantieJours: 30,
      });
      expect(champ.value).toBe('30');
      await user.clear(champ);
      if (saisi) await user.type(champ, saisi);
      await user.click(screen.getByRole('button', { name: 'Enregistrer la durée' }));
      expect(screen.getByRole('alert').textContent).toBe(MESSAGE_DUREE_GARANTIE);
      expect(champ.getAttribute('aria-invalid')).toBe('true');
      expect(champ.value).toBe(saisi);
      expect(surProfilEnregistre).not.toHaveBeenCalled();
      expect(await db.parametres.count()).toBe(0);
    },
  );
});
