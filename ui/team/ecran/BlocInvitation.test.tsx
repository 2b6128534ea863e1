// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { creerInvitation } from '../../domain/invitation';
import { BlocInvitation } from './BlocInvitation';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// Made while the sharing was stopped: the stored link is on the window's own address.
const INVITATION = creerInvitation(
  { id: 'c1', identifiant: 'grace', nom_complet: 'Grâce Mabiala', telephone_whatsapp: '+242 ' },
  'tekvor://app',
  '048213',
  Date.parse('2026-12-01T09:00:00.000Z'),
);

function monter(adresseEquipe: string | null) {
  const activerPartage = vi.fn();
  const signaler = vi.fn();
  const { container } = render(
    <BlocInvitation
      invitation={INVITATION}
      adresseEquipe={adresseEquipe}
      activerPartage={activerPartage}
      nomWifi="Wi-Fi Équipe"
      nomProprietaire="Patron"
      signaler={signaler}
      whatsappParDefaut="+242 06 555 44 33"
    />,
  );
  return { container, activerPartage, signaler, user: userEvent.setup() };
}

describe('the invitation block', () => {
  it('while the sharing is stopped shows the code and a way to start it, but no link, QR code or message', async () => {
    const { container, activerPartage, user } = monter(null);
    expect(container.textContent).toContain("Code d'invitation 15 minutes : 048213");
    expect(screen.getByRole('status').textContent).toMatch(/^Le partage Wi-Fi local est arrêté/);
    expect(container.textContent).not.toMatch(/rejoindre-equipe|tekvor:/);
    expect(screen.queryByRole('img')).toBeNull();
    for (const nom of ['Copier le lien', "Copier l'invitation", 'Envoyer sur WhatsApp'])
      expect(screen.queryByRole('button', { name: nom })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Activer le partage et afficher le lien' }));
    expect(activerPartage).toHaveBeenCalledTimes(1);
  });

  it("once the sharing runs builds link, QR code and message on the server's address", async () => {
    const ouvrir = vi.spyOn(window, 'open').mockReturnValue(null);
    const { container, signaler, user } = monter('http://192.168.1.20:47820/');
    const lien = 'http://192.168.1.20:47820/rejoindre-equipe?invite=048213';
    expect(container.textContent).toContain(`Lien exact : ${lien}`);
    expect(container.querySelector('.message-invitation')?.textContent).toContain(`\n${lien}\n`);
    expect(screen.getByRole('img', { name: 'QR Code invitation 048213' })).toBeTruthy();
    expect(container.textContent).not.toContain('tekvor:');
    // The collaborator's number is only the prefilled dialling code: the owner's default is used.
    await user.click(screen.getByRole('button', { name: 'Envoyer sur WhatsApp' }));
    expect(String(ouvrir.mock.calls[0][0])).toMatch(/^https:\/\/wa\.me\/242065554433\?text=/);
    expect(decodeURIComponent(String(ouvrir.mock.calls[0][0]))).toContain(lien);
    expect(signaler).toHaveBeenCalledWith(
      "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
    );
  });
});
