// @vitest-environment jsdom
import { cleanup, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ouvrirBase, type BaseTekvor } from '../../../store/db';
import { oublierVues } from '../../ecran/memoireVues';
import { creerClient, creerTicket, monterModule } from './outils-test';

let numero = 0;
let db: BaseTekvor;
beforeEach(() => {
  db = ouvrirBase(`historique-client-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});
afterEach(() => {
  cleanup();
  db.close();
});

const section = () => screen.getByRole('region', { name: 'Historique des tickets' });
const numeros = () =>
  within(section())
    .queryAllByRole('button', { name: /^INT-/ })
    .map((b) => b.textContent?.slice(0, 8));
const total = (libelle: string) => within(section()).getByText(libelle).nextElementSibling?.textContent;

describe("client's history on its record view", () => {
  it('lists linked tickets and unlinked ones with its name, newest first, with totals; follows new tickets', async () => {
    const awa = await creerClient(db, 'Awa Diallo', '06 100 20 30');
    const autre = await creerClient(db, 'Awa Diallo Sarl', '05 000 00 00');
    await creerTicket(db, {
      numero_ticket: 'INT-0001',
      date_depot: '10/01/2026',
      nom_client: 'Nom ancien',
      client_id: awa.id,
      montant_verse: 4000,
    });
    await creerTicket(db, { numero_ticket: 'INT-0002', date_depot: '05/03/2026', nom_client: 'Awa Diallo' });
    await creerTicket(db, {
      numero_ticket: 'INT-0003',
      date_depot: '06/03/2026',
      nom_client: 'Awa Diallo',
      client_id: autre.id,
    });
    const { rappels, user } = monterModule(db, 'module4', {
      intention: { type: 'fiche', id: String(awa.id) },
    });
    await within(await screen.findByRole('region', { name: 'Historique des tickets' })).findByText(
      'INT-0002',
    );
    expect(numeros()).toEqual(['INT-0002', 'INT-0001']);
    expect([
      total('Total facturé'),
      total('Total reçu'),
      total('Reste dû'),
      total('Dernière visite'),
    ]).toEqual(['20 000 FCFA', '4 000 FCFA', '16 000 FCFA', '05/03/2026']);

    // A ticket saved elsewhere shows without leaving the record view.
    await creerTicket(db, {
      numero_ticket: 'INT-0004',
      date_depot: '01/12/2026',
      client_id: awa.id,
      nom_client: 'Awa Diallo',
    });
    await within(section()).findByText('INT-0004');
    expect(numeros()).toEqual(['INT-0004', 'INT-0002', 'INT-0001']);

    await user.click(within(section()).getByRole('button', { name: /^INT-0002/ }));
    expect(rappels.ouvrirModule).toHaveBeenLastCalledWith('module1', {
      type: 'fiche',
      id: expect.any(String),
    });
    await user.click(screen.getByRole('button', { name: 'Nouveau ticket' }));
    expect(rappels.ouvrirModule).toHaveBeenLastCalledWith('module1', {
      type: 'nouveau',
      valeurs: { nom_client: 'Awa Diallo', client_id: String(awa.id) },
    });
  });

  it('a client without tickets says so; a reader gets no "Nouveau ticket"', async () => {
    const c = await creerClient(db, 'Garage Central', '06 777 88 99');
    monterModule(db, 'module4', { role: 'lecteur', intention: { type: 'fiche', id: String(c.id) } });
    expect(await screen.findByText('Aucun ticket pour ce client.')).toBeTruthy();
    expect(total('Dernière visite')).toBe('—');
    expect(screen.queryByRole('button', { name: 'Nouveau ticket' })).toBeNull();
  });
});
