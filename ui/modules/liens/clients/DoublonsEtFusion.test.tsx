// @vitest-environment jsdom
import { cleanup, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AccesDonnees } from '../../../donnees/acces';
import { accesLocal } from '../../../donnees/local';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../../store/db';
import { verifierJournal } from '../../../store/journal';
import { enregistrerEnregistrement, lireTombstones } from '../../../store/records';
import { oublierVues } from '../../ecran/memoireVues';
import { creerClient, creerTicket, monterModule } from './outils-test';

let numero = 0;
let db: BaseTekvor;
beforeEach(() => {
  db = ouvrirBase(`doublons-fusion-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});
afterEach(() => {
  cleanup();
  db.close();
});

const clients = () => tableParNom(db, 'clients_parcs').toArray();
const tickets = () => tableParNom(db, 'interventions_it').toArray();

async function saisirClient(user: ReturnType<typeof monterModule>['user'], nom: string, telephone: string) {
  await user.click(await screen.findByRole('button', { name: 'Ajouter Client / Parc PC' }));
  await user.type(screen.getByLabelText(/^Nom \/ Entreprise/), nom);
  await user.type(screen.getByLabelText(/^Téléphone/), telephone);
  await user.type(screen.getByLabelText(/^Quartier/), 'Moungali');
  await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
}

describe('duplicate check when a client is saved', () => {
  it.each([
    ['the phone number, dialling code ignored', 'Pharmacie Nouvelle', '+242 06 612 34 56'],
    ['the name, accents, case and spaces ignored', 'ELODIE   mbemba', '05 000 00 01'],
  ])('%s: asks first, and "Ouvrir la fiche existante" shows it without saving', async (_, nom, tel) => {
    const existant = await creerClient(db, 'Élodie Mbemba', '06 612 34 56');
    const { user } = monterModule(db, 'module4');
    await saisirClient(user, nom, tel);
    const dialogue = await screen.findByRole('dialog', { name: 'Ce client existe peut-être déjà' });
    expect(within(dialogue).getByText('Élodie Mbemba')).toBeTruthy();
    await user.click(within(dialogue).getByRole('button', { name: 'Ouvrir la fiche existante' }));
    expect(await screen.findByRole('heading', { level: 2, name: /CLI-ÉLO/ })).toBeTruthy();
    expect((await clients()).map((c) => c.id)).toEqual([existant.id]);
  });

  it('"Enregistrer quand même" saves; Annuler goes back to the form with the input kept', async () => {
    await creerClient(db, 'Élodie Mbemba', '06 612 34 56');
    const { user } = monterModule(db, 'module4');
    await saisirClient(user, 'Elodie Mbemba', '06 999 99 99');
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Annuler' }));
    expect((screen.getByLabelText(/^Nom \/ Entreprise/) as HTMLInputElement).value).toBe('Elodie Mbemba');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    await user.click(
      within(await screen.findByRole('dialog')).getByRole('button', { name: 'Enregistrer quand même' }),
    );
    await screen.findByText('Enregistrement créé avec succès.');
    expect(await clients()).toHaveLength(2);
  });

  it('a client with no look-alike saves at once, and editing a client does not match itself', async () => {
    const seul = await creerClient(db, 'Garage Central', '06 777 88 99');
    const { user } = monterModule(db, 'module4', { intention: { type: 'fiche', id: String(seul.id) } });
    await screen.findByRole('heading', { level: 2, name: /CLI-GAR/ });
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    await user.click(screen.getByRole('button', { name: 'Mettre à jour' }));
    await screen.findByText('Modifications enregistrées.');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

async function deuxClientsEtTickets() {
  const a = await creerClient(db, 'Awa Diallo', '06 100 20 30');
  const b = await creerClient(db, 'Awa Dialo', '06 100 20 31');
  const t1 = await creerTicket(db, { numero_ticket: 'INT-1', nom_client: 'Awa Dialo', client_id: b.id });
  const t2 = await creerTicket(db, { numero_ticket: 'INT-2', nom_client: 'Awa Dialo' });
  const t3 = await creerTicket(db, { numero_ticket: 'INT-3', nom_client: 'Awa Diallo', client_id: a.id });
  return { a, b, t1, t2, t3 };
}

async function fusionnerEnGardant(user: ReturnType<typeof monterModule>['user'], nomGarde: string) {
  for (const code of ['CLI-AWA']) {
    for (const boite of await screen.findAllByRole('checkbox', { name: `Sélectionner ${code}` }))
      await user.click(boite);
  }
  await user.click(screen.getByRole('button', { name: 'Fusionner' }));
  const dialogue = screen.getByRole('dialog', { name: 'Fusionner deux fiches client' });
  await user.click(within(dialogue).getByRole('radio', { name: new RegExp(`^${nomGarde}`) }));
  await user.click(within(dialogue).getByRole('button', { name: 'Fusionner' }));
}

describe('merging two clients', () => {
  it('keeps the chosen one, moves the other’s tickets to it, deletes the other, journal chained', async () => {
    const { a, b, t1, t2, t3 } = await deuxClientsEtTickets();
    const { user } = monterModule(db, 'module4');
    await fusionnerEnGardant(user, 'Awa Diallo');
    await screen.findByText(/Fiches fusionnées : « Awa Diallo » est gardée, 2 ticket\(s\) rattaché\(s\)\./);
    expect((await clients()).map((c) => c.id)).toEqual([a.id]);
    const parId = new Map((await tickets()).map((t) => [t.id, t]));
    for (const t of [t1, t2, t3])
      expect([parId.get(t.id)?.client_id, parId.get(t.id)?.nom_client]).toEqual([a.id, 'Awa Diallo']);
    expect(parId.get(t1.id)?.montant_total).toBe(10000);
    expect((await lireTombstones(db)).map((x) => [x.table, x.id])).toEqual([['clients_parcs', b.id]]);
    const journal = await tableParNom(db, 'journal').toArray();
    // Besides the creations, the merge's entries: one per record it changed.
    const fusion = journal.filter((e) => e.action !== 'CREATION').map((e) => [e.action, e.cible]);
    expect(fusion).toHaveLength(4);
    expect(fusion).toEqual(
      expect.arrayContaining([
        ['MODIFICATION', `clients_parcs:${String(a.id)}`],
        ['MODIFICATION', `interventions_it:${String(t1.id)}`],
        ['MODIFICATION', `interventions_it:${String(t2.id)}`],
        ['SUPPRESSION_GROUPEE', expect.stringContaining('clients_parcs')],
      ]),
    );
    expect(await verifierJournal(db)).toMatchObject({ intact: true });
    expect(screen.queryByRole('region', { name: 'Sélection' })).toBeNull();
  });

  it('changes nothing when a ticket changed since it was read (one refusal, all or nothing)', async () => {
    const { a, b, t1 } = await deuxClientsEtTickets();
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      { id: t1.id, observations: 'modifié ailleurs' },
      'proprio',
    );
    // The merge reads the ticket as it was before that change.
    const perime = (local: AccesDonnees): AccesDonnees => ({
      ...local,
      lireLies: async (table, cle, valeur) =>
        (await local.lireLies(table, cle, valeur)).map((t) =>
          t.id === t1.id ? { ...t, version_enregistrement: 1 } : t,
        ),
    });
    const { user } = monterModule(db, 'module4', {
      acces: perime(accesLocal(db, { utilisateur: 'proprio', formation: false })),
    });
    await fusionnerEnGardant(user, 'Awa Diallo');
    await screen.findByText(/^Fusion non effectuée : Conflit de version/);
    expect((await clients()).map((c) => c.id).sort()).toEqual([a.id, b.id].sort());
    expect((await tableParNom(db, 'interventions_it').get(String(t1.id)))?.client_id).toBe(b.id);
    expect(await lireTombstones(db)).toEqual([]);
  });

  it('is offered only for exactly two clients and to a role that may delete', async () => {
    await deuxClientsEtTickets();
    await creerClient(db, 'Troisième', '06 000 00 00');
    const { user } = monterModule(db, 'module4', { role: 'operateur' });
    for (const boite of await screen.findAllByRole('checkbox', { name: 'Sélectionner CLI-AWA' }))
      await user.click(boite);
    await waitFor(() => expect(screen.getByRole('region', { name: 'Sélection' })).toBeTruthy());
    expect(screen.queryByRole('button', { name: 'Fusionner' })).toBeNull();
  });
});
