// @vitest-environment jsdom
import { cleanup, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../../store/db';
import { oublierVues } from '../../ecran/memoireVues';
import { creerClient, monterModule } from './outils-test';

let numero = 0;
let db: BaseTekvor;
beforeEach(() => {
  db = ouvrirBase(`saisie-client-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});
afterEach(() => {
  cleanup();
  db.close();
});

const client = () => screen.getByRole('combobox', { name: /^Client \/ TPE/ }) as HTMLInputElement;
const tickets = () => tableParNom(db, 'interventions_it').toArray();

async function ouvrirTicket() {
  const r = monterModule(db, 'module1');
  await r.user.click(await screen.findByRole('button', { name: 'Ajouter Ticket IT' }));
  return r;
}

async function completerEtEnregistrer(user: ReturnType<typeof monterModule>['user']) {
  await user.type(screen.getByLabelText(/^Équipement \/ Modèle/), 'HP ProBook');
  await user.type(screen.getByLabelText(/^Postes \/ Qté/), '1');
  await user.type(screen.getByLabelText(/^Prix unitaire/), '15000');
  await user.type(screen.getByLabelText(/^Montant reçu/), '0');
  await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
  await screen.findByText('Enregistrement créé avec succès.');
}

describe('client picker on the ticket form', () => {
  it('proposes clients by name without accents, picks by arrows and Enter, and keeps the link', async () => {
    const elodie = await creerClient(db, 'Élodie Mbemba', '06 612 34 56');
    await creerClient(db, 'Mbemba Services', '05 530 11 22');
    const { user } = await ouvrirTicket();
    await user.type(client(), 'mbe');
    const liste = await screen.findByRole('listbox', { name: 'Clients proposés' });
    expect(
      within(liste)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual([expect.stringContaining('Mbemba Services'), expect.stringContaining('Élodie Mbemba')]);
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(client().getAttribute('aria-activedescendant')).toBe(within(liste).getAllByRole('option')[1].id);
    // Enter picks; it does not save the ticket.
    await user.keyboard('{Enter}');
    expect(client().value).toBe('Élodie Mbemba');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(screen.getByText(/Fiche client liée : CLI-ÉLO/)).toBeTruthy();
    await completerEtEnregistrer(user);
    expect((await tickets()).map((t) => [t.nom_client, t.client_id])).toEqual([
      ['Élodie Mbemba', String(elodie.id)],
    ]);
  });

  it('finds by phone digits, picks by a tap; typing again unlinks and the free name stays valid', async () => {
    await creerClient(db, 'Garage Central', '+242 06 777 88 99');
    const { user } = await ouvrirTicket();
    await user.type(client(), '777 88');
    await user.click(await screen.findByRole('option', { name: /Garage Central/ }));
    expect(screen.getByText(/Fiche client liée/)).toBeTruthy();
    await user.type(client(), ' Sud');
    expect(screen.queryByText(/Fiche client liée/)).toBeNull();
    await user.keyboard('{Escape}');
    expect(screen.getByRole('heading', { name: 'Enregistrer — Ticket IT' })).toBeTruthy();
    await completerEtEnregistrer(user);
    const [t] = await tickets();
    expect([t.nom_client, t.client_id ?? '']).toEqual(['Garage Central Sud', '']);
  });

  it('"Nouveau client" creates the client from the ticket, warns of a possible duplicate, and links it', async () => {
    await creerClient(db, 'Awa Diallo', '06 100 20 30');
    const { user } = await ouvrirTicket();
    await user.type(client(), 'Awa  DIALLO');
    await user.click(screen.getByRole('button', { name: 'Nouveau client' }));
    const dialogue = screen.getByRole('dialog', { name: 'Nouveau client' });
    expect((within(dialogue).getByLabelText(/^Nom/) as HTMLInputElement).value).toBe('Awa  DIALLO');
    await user.click(within(dialogue).getByRole('button', { name: 'Créer le client' }));
    expect(within(dialogue).getAllByText(/obligatoire/i).length).toBeGreaterThanOrEqual(2);
    await user.type(within(dialogue).getByLabelText(/^Téléphone/), '06 999 00 11');
    await user.type(within(dialogue).getByLabelText(/^Quartier/), 'Bacongo{Enter}');
    expect(within(dialogue).getByText('Ce client existe peut-être déjà')).toBeTruthy();
    expect(await tableParNom(db, 'clients_parcs').count()).toBe(1);
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer quand même' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const nouveau = (await tableParNom(db, 'clients_parcs').toArray()).find(
      (c) => c.telephone === '06 999 00 11',
    );
    expect(nouveau).toMatchObject({ nom_complet: 'Awa  DIALLO', quartier_zone: 'Bacongo' });
    expect(nouveau?.code_client).toMatch(/^CLI-2026-/);
    expect(screen.getByRole('heading', { name: 'Enregistrer — Ticket IT' })).toBeTruthy();
    await completerEtEnregistrer(user);
    expect((await tickets())[0].client_id).toBe(String(nouveau?.id));
  });
});
