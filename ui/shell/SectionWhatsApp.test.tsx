// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PROFIL_PAR_DEFAUT, type ProfilStructure } from '../domain/profilStructure';
import { nouvelleBase } from '../store/outils-test';
import { chargerProfil } from '../store/profil';
import { MESSAGE_NUMERO_INCOMPLET, SectionWhatsApp } from './SectionWhatsApp';

afterEach(cleanup);

function monter(profil: ProfilStructure) {
  const db = nouvelleBase();
  const surProfilEnregistre = vi.fn();
  const signaler = vi.fn();
  const lancerCycleWifi = vi.fn(() => Promise.resolve());
  render(
    <SectionWhatsApp
      db={db}
      utilisateur="proprio"
      profil={profil}
      surProfilEnregistre={surProfilEnregistre}
      lancerCycleWifi={lancerCycleWifi}
      signaler={signaler}
    />,
  );
  const champ = screen.getByLabelText('Numéro WhatsApp par défaut') as HTMLInputElement;
  return { db, champ, surProfilEnregistre, signaler, lancerCycleWifi, user: userEvent.setup() };
}

describe("the owner's default WhatsApp number", () => {
  it('starts empty, says WhatsApp then opens without a recipient, and stores a full number in the profile', async () => {
    const { db, champ, surProfilEnregistre, signaler, lancerCycleWifi, user } = monter({
      ...PROFIL_PAR_DEFAUT,
      nomOrganisme: 'Atelier Mpila',
    });
    expect(champ.value).toBe('');
    expect(screen.getByText(/ouvrent WhatsApp sans destinataire/)).toBeTruthy();
    await user.type(champ, ' +242 06 555 44 33 {Enter}');
    await vi.waitFor(() => expect(lancerCycleWifi).toHaveBeenCalled());
    const stocke = await chargerProfil(db);
    expect(stocke).toMatchObject({ nomOrganisme: 'Atelier Mpila', whatsappParDefaut: '+242 06 555 44 33' });
    expect(surProfilEnregistre).toHaveBeenCalledWith(stocke);
    expect(signaler).toHaveBeenCalledWith('Numéro WhatsApp par défaut enregistré : +242 06 555 44 33.');
    expect(lancerCycleWifi).toHaveBeenCalledTimes(1);
    expect(await db.journal.count()).toBe(1);
  });

  it.each(['+242', '06 55', 'abc'])('refuses %j as incomplete and stores nothing', async (saisi) => {
    const { db, champ, surProfilEnregistre, user } = monter({ ...PROFIL_PAR_DEFAUT });
    await user.type(champ, `${saisi}{Enter}`);
    expect(screen.getByRole('alert').textContent).toBe(MESSAGE_NUMERO_INCOMPLET);
    expect(champ.getAttribute('aria-invalid')).toBe('true');
    expect(champ.value).toBe(saisi);
    expect(surProfilEnregistre).not.toHaveBeenCalled();
    expect(await db.parametres.count()).toBe(0);
  });

  it('removes a stored number when emptied', async () => {
    const { db, champ, signaler, user } = monter({
      ...PROFIL_PAR_DEFAUT,
      whatsappParDefaut: '+242 06 555 44 33',
    });
    expect(champ.value).toBe('+242 06 555 44 33');
    await user.clear(champ);
    await user.click(screen.getByRole('button', { name: 'Enregistrer le numéro' }));
    await vi.waitFor(() => expect(signaler).toHaveBeenCalled());
    expect((await chargerProfil(db)).whatsappParDefaut).toBe('');
    expect(signaler.mock.calls[0][0]).toMatch(/^Numéro WhatsApp par défaut retiré/);
  });
});
