// @vitest-environment jsdom
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { permissionsRole } from '../../domain/roles';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { accesLocal } from '../../donnees/local';
import { ouvrirBase, type BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement } from '../../store/records';
import { stockageMemoire } from '../../store/stockage';
import { cleBrouillon, ecrireBrouillon } from '../formulaire/brouillon';
import { EcranModule } from './EcranModule';
import type { Intention } from './intention';
import { oublierVues } from './memoireVues';
import { rappelsEcranModule } from './outils-test';
import { MESSAGE_FICHE_INTROUVABLE } from './useIntention';

const m1 = trouverModule('module1')!;
let numero = 0;
let db: BaseTekvor;

beforeEach(() => {
  db = ouvrirBase(`intention-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});
afterEach(() => {
  cleanup();
  db.close();
});

function monter(intention: Intention | null, brouillon?: Record<string, unknown>) {
  const stockage = stockageMemoire();
  if (brouillon) ecrireBrouillon(stockage, cleBrouillon('module1', false), brouillon);
  const rappels = { ...rappelsEcranModule(), surIntentionTraitee: vi.fn() };
  const ecran = (i: Intention | null) => (
    <FournisseurDonnees acces={accesLocal(db, { utilisateur: 'proprio', formation: false })}>
      <EcranModule
        definition={m1}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: 'proprietaire' }}
        permissions={permissionsRole('proprietaire')}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={false}
        services={{ stockage, maintenant: () => new Date(2026, 11, 1, 10) }}
        intention={i}
        {...rappels}
      />
    </FournisseurDonnees>
  );
  const vue = render(ecran(intention));
  return { rappels, rerendre: (i: Intention | null) => vue.rerender(ecran(i)) };
}

const valeurDe = (libelle: RegExp) => (screen.getByLabelText(libelle) as HTMLInputElement).value;

describe('module screen opened on an intention', () => {
  it('opens a new form with the given values over the defaults, not the draft, and says it was done', async () => {
    const { rappels } = monter(
      { type: 'nouveau', valeurs: { nom_client: 'Awa Diallo', client_id: 'cli-1' } },
      { nom_client: 'Brouillon ancien' },
    );
    await screen.findByRole('heading', { name: 'Enregistrer — Ticket IT' });
    expect(valeurDe(/^Client \/ TPE/)).toBe('Awa Diallo');
    expect(valeurDe(/^N° ticket \/ bon/)).toMatch(/^INT-2026-\d{4}$/);
    expect(rappels.surIntentionTraitee).toHaveBeenCalledTimes(1);
    // Values given by another screen are not the user's input: leaving asks nothing.
    expect(rappels.surSale).not.toHaveBeenCalledWith(true);
  });

  it('opens the record view of a stored record; an unknown id leaves the list with a message', async () => {
    const ticket = await enregistrerEnregistrement(
      db,
      m1.table,
      { numero_ticket: 'INT-2026-0042', nom_client: 'Garage Central', quantite: 1, prix_unitaire: 5000 },
      'proprio',
    );
    const { rerendre } = monter({ type: 'fiche', id: String(ticket.id) });
    await screen.findByRole('heading', { level: 2, name: /INT-2026-0042/ });
    rerendre(null);
    rerendre({ type: 'fiche', id: 'absent' });
    await screen.findByText(MESSAGE_FICHE_INTROUVABLE);
  });

  it('a new intention on the screen already shown is carried out again', async () => {
    const { rappels, rerendre } = monter({ type: 'nouveau', valeurs: { nom_client: 'Premier' } });
    await screen.findByRole('heading', { name: 'Enregistrer — Ticket IT' });
    rerendre(null);
    rerendre({ type: 'nouveau', valeurs: { nom_client: 'Second' } });
    await waitFor(() => expect(valeurDe(/^Client \/ TPE/)).toBe('Second'));
    expect(rappels.surIntentionTraitee).toHaveBeenCalledTimes(2);
  });
});
