// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EcranRejoindre } from './EcranRejoindre';
import type { Reponse, ReseauWifi } from './reseau';

afterEach(cleanup);

const json = (corps: Record<string, unknown>): Reponse => ({ statut: 200, corps, json: true });

function monter(codeInitial = '048213') {
  const connexion = vi.fn(async () =>
    json({ ok: true, token: 'jeton', compte: { identifiant: 'grace' }, structure: {} }),
  );
  const reseau = {
    rejoindre: async () =>
      json({
        ok: true,
        identifiant: 'grace',
        nom_complet: 'Grâce Mabiala',
        sel_hex: 'ab',
        a_mot_de_passe: true,
        premier_acces: true,
      }),
    connexion,
  } as unknown as ReseauWifi;
  const surConnecte = vi.fn();
  render(
    <EcranRejoindre
      reseau={reseau}
      nomStructure="Atelier Mpila"
      codeInitial={codeInitial}
      messageInitial=""
      libelleAppareil="Navigateur collaborateur"
      deriver={async (s, sel) => `h(${s}|${sel})`}
      nouveauSel={() => 'cd'}
      surConnecte={surConnecte}
    />,
  );
  return { connexion, surConnecte };
}

const saisir = (libelle: string, valeur: string) =>
  fireEvent.change(screen.getByLabelText(libelle), { target: { value: valeur } });

describe('the join screen', () => {
  it('takes a prefilled code to a first-access sign-in that sends only hashes', async () => {
    const { connexion, surConnecte } = monter();
    expect(screen.getByRole('heading', { name: "Rejoindre l'équipe" })).toBeTruthy();
    expect(screen.getByText('TEKVOR Atelix Pro · Atelier Mpila')).toBeTruthy();
    expect((screen.getByLabelText("Code d'invitation à 6 chiffres *") as HTMLInputElement).value).toBe(
      '048213',
    );
    fireEvent.click(screen.getByRole('button', { name: "Valider le code d'invitation" }));
    await screen.findByText(
      'Invitation validée pour Grâce Mabiala. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    );
    expect(screen.getByRole('heading', { name: 'Connexion collaborateur' })).toBeTruthy();
    expect((screen.getByLabelText('Identifiant collaborateur *') as HTMLInputElement).readOnly).toBe(true);
    expect(screen.getByText('Premier accès — Personnalisation obligatoire')).toBeTruthy();
    saisir('Mot de passe initial (remis par le Propriétaire) *', 'initial1');
    saisir('Code PIN initial à 6 chiffres *', '48a2615');
    saisir('Nouveau mot de passe personnel (6+ car.) *', 'perso-2026');
    saisir('Confirmer le nouveau mot de passe *', 'perso-2026');
    saisir('Nouveau PIN (6 chiffres) *', '482615');
    saisir('Confirmer le nouveau PIN *', '482615');
    fireEvent.click(screen.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }));
    await screen.findByText('Choisissez un PIN personnel différent du PIN initial.');
    expect(connexion).not.toHaveBeenCalled();
    saisir('Nouveau PIN (6 chiffres) *', '736251');
    saisir('Confirmer le nouveau PIN *', '736251');
    fireEvent.click(screen.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }));
    await waitFor(() => expect(surConnecte).toHaveBeenCalledWith('jeton', { identifiant: 'grace' }, {}));
    expect(JSON.stringify(connexion.mock.calls)).not.toMatch(/"(482615|736251|initial1|perso-2026)"/);
  });

  it('offers a direct sign-in with a personal password', () => {
    monter('');
    fireEvent.click(screen.getByRole('tab', { name: 'Connexion directe' }));
    expect(screen.getByLabelText('Mot de passe personnel *')).toBeTruthy();
    expect(screen.getByRole('button', { name: "Se connecter à l'équipe" })).toBeTruthy();
  });
});
