// @vitest-environment jsdom
// The module list opened under another screen's filter, and a code typed whole into the search.
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { permissionsRole } from '../../domain/roles';
import type { FiltreListe } from '../../domain/tableauDeBord/filtres';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { accesLocal } from '../../donnees/local';
import type { AccesDonnees } from '../../donnees/acces';
import { ouvrirBase, type BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement } from '../../store/records';
import { stockageMemoire } from '../../store/stockage';
import { EcranModule } from './EcranModule';
import type { Intention } from './intention';
import { oublierVues } from './memoireVues';
import { rappelsEcranModule } from './outils-test';

let numero = 0;
let db: BaseTekvor;

beforeEach(() => {
  db = ouvrirBase(`filtre-code-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});
afterEach(() => {
  cleanup();
  db.close();
});

function monter(
  moduleId: string,
  intention: Intention | null,
  acces: AccesDonnees = accesLocal(db, { utilisateur: 'proprio', formation: false }),
) {
  render(
    <FournisseurDonnees acces={acces}>
      <EcranModule
        definition={trouverModule(moduleId)!}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: 'proprietaire' }}
        permissions={permissionsRole('proprietaire')}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={false}
        services={{ stockage: stockageMemoire(), maintenant: () => new Date(2026, 11, 15, 10) }}
        intention={intention}
        {...rappelsEcranModule()}
        surIntentionTraitee={vi.fn()}
      />
    </FournisseurDonnees>,
  );
}

const lignes = () => screen.getAllByRole('row').slice(1);
const texteLignes = () => lignes().map((l) => l.textContent ?? '');

async function ticket(numeroTicket: string, statut: string, prix: number, verse: number) {
  await enregistrerEnregistrement(
    db,
    'interventions_it',
    // Computed fields are stored by whoever writes the record, as the form does.
    appliquerCalculs(trouverModule('module1')!, {
      numero_ticket: numeroTicket,
      date_depot: '01/12/2026',
      nom_client: `Client ${numeroTicket}`,
      quantite: 1,
      prix_unitaire: prix,
      montant_verse: verse,
      statut,
    }),
    'proprio',
  );
}

describe('a list opened under a filter', () => {
  beforeEach(async () => {
    await ticket('T-1', 'Diagnostic en cours', 1000, 1000);
    await ticket('T-2', 'Prêt à récupérer / Solde dû', 5000, 1000);
    await ticket('T-3', 'Diagnostic en cours', 3000, 0);
    await ticket('T-4', 'Restitué & Soldé (Garanti)', 2000, 2000);
  });

  it.each<[string, FiltreListe, string, string[]]>([
    [
      'a status',
      { type: 'statut', statut: 'Diagnostic en cours' },
      'État : Diagnostic en cours',
      ['T-1', 'T-3'],
    ],
    ['a balance due', { type: 'soldeDu' }, 'Solde à payer non réglé', ['T-2', 'T-3']],
  ])(
    '%s: the chip names it, the list holds exactly its records, "Tout afficher" removes it',
    async (_, filtre, libelle, numeros) => {
      monter('module1', { type: 'filtre', filtre });
      expect((await screen.findByTestId('puce-filtre')).textContent).toBe(libelle);
      await waitFor(() => expect(lignes()).toHaveLength(numeros.length));
      for (const n of numeros) expect(texteLignes().some((t) => t.includes(n))).toBe(true);
      // The search still narrows within the filter.
      const user = userEvent.setup();
      await user.type(screen.getByRole('searchbox'), numeros[1]);
      await waitFor(() => expect(lignes()).toHaveLength(1));
      await user.click(
        within(screen.getByRole('group', { name: 'Filtre de la liste' })).getByRole('button', {
          name: 'Tout afficher',
        }),
      );
      await waitFor(() => expect(lignes()).toHaveLength(4));
      expect(screen.queryByTestId('puce-filtre')).toBeNull();
    },
  );
});

describe('a code typed whole with Enter in the search', () => {
  it('opens the record whose code it is, and leaves the list for anything less', async () => {
    await ticket('ATLX-INT-010', 'Diagnostic en cours', 1000, 0);
    await ticket('ATLX-INT-0101', 'Diagnostic en cours', 1000, 0);
    monter('module1', null);
    await waitFor(() => expect(lignes()).toHaveLength(2));
    const user = userEvent.setup();
    const recherche = screen.getByRole('searchbox');
    await user.type(recherche, 'ATLX-INT-01{Enter}');
    expect(screen.queryByRole('heading', { level: 2 })).toBeNull();
    expect(lignes()).toHaveLength(2);
    await user.clear(recherche);
    await user.type(recherche, '  atlx-int-010 {Enter}');
    await screen.findByRole('heading', { level: 2, name: /ATLX-INT-010\b/ });
  });

  it('opens the record scanned while the list is still loading, through the code index', async () => {
    await ticket('ATLX-INT-010', 'Diagnostic en cours', 1000, 0);
    const local = accesLocal(db, { utilisateur: 'proprio', formation: false });
    // The list's read never ends, as on a slow PC opening a large module.
    monter('module1', null, { ...local, lire: () => new Promise(() => {}) });
    const user = userEvent.setup();
    await user.type(screen.getByRole('searchbox'), ' atlx-int-010{Enter}');
    await screen.findByRole('heading', { level: 2, name: /ATLX-INT-010\b/ });
  });

  it('works the same for an article code', async () => {
    await enregistrerEnregistrement(
      db,
      'stocks_materiel',
      {
        code_article: 'ART-SSD-512',
        designation: 'SSD 512 Go',
        categorie: 'Stockage',
        stock_actuel: 2,
        seuil_alerte: 3,
        prix_unitaire: 25000,
      },
      'proprio',
    );
    monter('module3', null);
    await waitFor(() => expect(lignes()).toHaveLength(1));
    await userEvent.setup().type(screen.getByRole('searchbox'), 'ART-SSD-512{Enter}');
    await screen.findByRole('heading', { level: 2, name: /ART-SSD-512/ });
  });
});
