// @vitest-environment jsdom
// Deleting, in the cash book, a payment received on a ticket: the confirmation asks whether the
// amount comes off the ticket too, and each answer does what it says over the real store.
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../../domain/definitions';
import { DEF_TICKETS } from '../../../domain/liens/paiements';
import { PROFIL_PAR_DEFAUT } from '../../../domain/profilStructure';
import { permissionsRole } from '../../../domain/roles';
import { FournisseurDonnees } from '../../../donnees/ContexteDonnees';
import { accesLocal } from '../../../donnees/local';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../../store/db';
import { enregistrerEnregistrement } from '../../../store/records';
import { stockageMemoire } from '../../../store/stockage';
import { EcranModule } from '../../ecran/EcranModule';
import { oublierVues } from '../../ecran/memoireVues';
import { rappelsEcranModule } from '../../ecran/outils-test';
import { encaisser } from './actionsPaiements';

let db: BaseTekvor;
let numero = 0;

beforeEach(async () => {
  db = ouvrirBase(`suppression-caisse-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
  const ticket = await enregistrerEnregistrement(
    db,
    'interventions_it',
    {
      id: 'T-1',
      numero_ticket: 'INT-7',
      nom_client: 'Hôtel Olympic',
      quantite: 1,
      prix_unitaire: 40000,
      montant_verse: 10000,
    },
    'proprio',
  );
  const acces = accesLocal(db, { utilisateur: 'proprio', formation: false });
  const r = await encaisser(
    acces,
    DEF_TICKETS,
    ticket,
    { montant: 30000, mode: 'Wave', date: '14/12/2026' },
    'FCFA',
  );
  expect(r.ok).toBe(true);
});

afterEach(() => {
  cleanup();
  db.close();
});

async function supprimerLePaiement() {
  render(
    <FournisseurDonnees acces={accesLocal(db, { utilisateur: 'proprio', formation: false })}>
      <EcranModule
        definition={trouverModule('module5')!}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: 'proprietaire' }}
        permissions={permissionsRole('proprietaire')}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={false}
        services={{ stockage: stockageMemoire() }}
        {...rappelsEcranModule()}
      />
    </FournisseurDonnees>,
  );
  const user = userEvent.setup();
  await user.click(await screen.findByRole('button', { name: 'Ouvrir' }));
  await user.click(screen.getByRole('button', { name: 'Supprimer' }));
  const dialogue = await screen.findByRole('dialog', { name: "Paiement d'un ticket" });
  expect(dialogue.textContent).toContain(
    'Cette opération a été encaissée sur le Ticket INT-7 (30 000 FCFA).',
  );
  return { user, dialogue };
}

describe('deleting a payment received on a ticket', () => {
  it.each([
    ['Supprimer et retirer du ticket', 10000, 30000],
    ['Supprimer seulement', 40000, 0],
  ])('"%s"', async (bouton, verse, reste) => {
    const { user, dialogue } = await supprimerLePaiement();
    await user.click(within(dialogue).getByRole('button', { name: bouton }));
    await screen.findByText('1 élément(s) supprimé(s) définitivement.');
    await waitFor(async () => expect(await tableParNom(db, 'caisse_it').count()).toBe(0));
    expect(await tableParNom(db, 'interventions_it').get('T-1')).toMatchObject({
      montant_verse: verse,
      reste_a_payer: reste,
    });
  });
});
