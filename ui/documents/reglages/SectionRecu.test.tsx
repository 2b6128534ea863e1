// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PROFIL_PAR_DEFAUT, type ProfilStructure } from '../../domain/profilStructure';
import { nouvelleBase } from '../../store/outils-test';
import { chargerProfil } from '../../store/profil';
import { SectionRecu } from './SectionRecu';

afterEach(cleanup);

function monter(profil: ProfilStructure, db = nouvelleBase()) {
  const surProfilEnregistre = vi.fn();
  const signaler = vi.fn();
  const lancerCycleWifi = vi.fn(() => Promise.resolve());
  render(
    <SectionRecu
      db={db}
      utilisateur="proprio"
      profil={profil}
      surProfilEnregistre={surProfilEnregistre}
      lancerCycleWifi={lancerCycleWifi}
      signaler={signaler}
    />,
  );
  const choix = (mm: number) => screen.getByRole('radio', { name: `${mm} mm` }) as HTMLInputElement;
  return { db, choix, surProfilEnregistre, signaler, lancerCycleWifi, user: userEvent.setup() };
}

describe('the receipt width setting', () => {
  it('starts at 80 mm and keeps 58 mm in the profile, for the phones too', async () => {
    const { db, choix, surProfilEnregistre, signaler, lancerCycleWifi, user } = monter({
      ...PROFIL_PAR_DEFAUT,
      nomOrganisme: 'Atelier Mpila',
    });
    expect(choix(80).checked).toBe(true);
    await user.click(choix(58));
    await vi.waitFor(() => expect(lancerCycleWifi).toHaveBeenCalledTimes(1));
    const stocke = await chargerProfil(db);
    expect(stocke).toMatchObject({ nomOrganisme: 'Atelier Mpila', largeurRecuMm: 58 });
    expect(surProfilEnregistre).toHaveBeenCalledWith(stocke);
    expect(signaler).toHaveBeenCalledWith('Largeur du reçu enregistrée : 58 mm.');
    expect(choix(58).checked).toBe(true);
  });

  it('keeps showing the width that is kept when the store refuses the change', async () => {
    const db = nouvelleBase();
    db.close();
    const { choix, signaler, surProfilEnregistre, user } = monter(
      { ...PROFIL_PAR_DEFAUT, largeurRecuMm: 58 },
      db,
    );
    expect(choix(58).checked).toBe(true);
    await user.click(choix(80));
    await vi.waitFor(() =>
      expect(signaler).toHaveBeenCalledWith(expect.stringMatching(/^Enregistrement impossible : /)),
    );
    expect(surProfilEnregistre).not.toHaveBeenCalled();
    expect(choix(58).checked).toBe(true);
    expect(choix(80).checked).toBe(false);
  });
});
