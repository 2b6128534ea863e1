// @vitest-environment jsdom
// The ticket's record view in the module screen, over the store's real access: fitting a part
// and receiving the balance, as a user does them, by keyboard and pointer.
import { cleanup, configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { permissionsRole } from '../../domain/roles';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { accesLocal } from '../../donnees/local';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement } from '../../store/records';
import { stockageMemoire } from '../../store/stockage';
import { EcranModule } from '../ecran/EcranModule';
import { oublierVues } from '../ecran/memoireVues';
import { rappelsEcranModule } from '../ecran/outils-test';

// Each step here goes through the store and its change feed, and the first one also opens the
// store and renders the screen cold: on a loaded two-core machine a step takes seconds, past the
// library's one-second wait. The waits only catch a hang, as the file's test timeout does.
configure({ asyncUtilTimeout: 10_000 });

const m1 = trouverModule('module1')!;
let db: BaseTekvor;
let numero = 0;

beforeEach(async () => {
  db = ouvrirBase(`fiche-liee-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
  await enregistrerEnregistrement(
    db,
    'interventions_it',
    {
      id: 'T-1',
      numero_ticket: 'INT-2026-0007',
      date_depot: '10/12/2026',
      date_restitution: '12/12/2026',
      nom_client: 'Pharmacie du Plateau',
      materiel_modele: 'Dell Latitude',
      quantite: 1,
      prix_unitaire: 40000,
      montant_total: 40000,
      montant_verse: 10000,
      reste_a_payer: 30000,
      mode_paiement: 'Espèces',
      statut: 'Diagnostic en cours',
    },
    'proprio',
  );
  await enregistrerEnregistrement(
    db,
    'stocks_materiel',
    {
      id: 'A-1',
      code_article: 'ART-RAM8',
      designation: 'Barrette RAM 8 Go',
      stock_actuel: 8,
      prix_unitaire: 12000,
    },
    'proprio',
  );
});

afterEach(() => {
  cleanup();
  db.close();
});

function monter(role = 'proprietaire') {
  render(
    <FournisseurDonnees acces={accesLocal(db, { utilisateur: 'proprio', formation: false })}>
      <EcranModule
        definition={m1}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role }}
        permissions={permissionsRole(role)}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={false}
        services={{ stockage: stockageMemoire(), maintenant: () => new Date('2026-12-14T10:00:00') }}
        {...rappelsEcranModule()}
      />
    </FournisseurDonnees>,
  );
  return userEvent.setup();
}

async function ouvrirTicket(user: ReturnType<typeof userEvent.setup>) {
  await user.click(await screen.findByRole('button', { name: 'Ouvrir' }));
  return screen.getByRole('article', { name: /Fiche Ticket IT/ });
}

describe("a ticket's record view", () => {
  it('fits a part: refused beyond the stock with what is left, then taken off the stock', async () => {
    const user = monter();
    const fiche = await ouvrirTicket(user);
    const pieces = within(fiche).getByRole('region', { name: 'Pièces posées' });
    expect(within(pieces).getByText('Aucune pièce posée sur ce ticket.')).toBeTruthy();

    await user.click(within(pieces).getByRole('button', { name: 'Poser une pièce' }));
    const dialogue = screen.getByRole('dialog', { name: 'Poser une pièce' });
    await user.type(within(dialogue).getByLabelText('Rechercher un article (code ou nom)'), 'ram');
    await user.click(await within(dialogue).findByRole('button', { name: /Barrette RAM 8 Go/ }));
    const quantite = within(dialogue).getByLabelText('Quantité');
    await user.clear(quantite);
    await user.type(quantite, '9');
    await user.click(within(dialogue).getByRole('button', { name: 'Poser la pièce' }));
    expect((await within(dialogue).findByRole('alert')).textContent).toBe(
      'Stock insuffisant pour « Barrette RAM 8 Go » (ART-RAM8) : il en reste 8.',
    );

    await user.clear(quantite);
    await user.type(quantite, '1');
    await user.click(within(dialogue).getByRole('button', { name: 'Poser la pièce' }));
    await screen.findByText('Pièce posée : « Barrette RAM 8 Go » (ART-RAM8) × 1. Il en reste 7 en stock.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((await tableParNom(db, 'stocks_materiel').get('A-1'))?.stock_actuel).toBe(7);
    // The record view follows the stored ticket: the line, its cost and the margin show.
    const ligne = await within(pieces).findByRole('row', { name: /ART-RAM8/ });
    expect(ligne.textContent).toContain('12 000 FCFA');
    expect(within(pieces).getByText('Marge').nextElementSibling?.textContent).toBe('28 000 FCFA');

    await user.click(within(pieces).getByRole('button', { name: 'Retirer Barrette RAM 8 Go' }));
    await waitFor(async () =>
      expect((await tableParNom(db, 'stocks_materiel').get('A-1'))?.stock_actuel).toBe(8),
    );
  });

  it('receives the balance by default and refuses more than it', async () => {
    const user = monter();
    const fiche = await ouvrirTicket(user);
    const paiements = within(fiche).getByRole('region', { name: 'Paiements' });
    await user.click(within(paiements).getByRole('button', { name: 'Encaisser' }));
    const dialogue = screen.getByRole('dialog', { name: 'Encaisser' });
    const montant = within(dialogue).getByLabelText('Montant encaissé (FCFA)') as HTMLInputElement;
    // The amount has the focus, so it reads as typed, without grouping.
    expect(montant.value).toBe('30000');
    await user.clear(montant);
    await user.type(montant, '30001');
    await user.click(within(dialogue).getByRole('button', { name: 'Encaisser' }));
    expect((await within(dialogue).findByRole('alert')).textContent).toBe(
      "Le montant dépasse le solde à payer (30 000 FCFA) : rien n'a été encaissé.",
    );

    await user.clear(montant);
    await user.type(montant, '30000');
    await user.selectOptions(within(dialogue).getByLabelText('Mode de paiement'), 'Wave');
    await user.click(within(dialogue).getByRole('button', { name: 'Encaisser' }));
    await screen.findByText('30 000 FCFA encaissés, inscrits au journal de caisse.');
    const ligne = await within(paiements).findByRole('row', { name: /Wave/ });
    expect(ligne.textContent).toContain('14/12/2026');
    // Settled: the balance reads 0 and there is nothing left to receive.
    await waitFor(() => expect(within(paiements).queryByRole('button', { name: 'Encaisser' })).toBeNull());
    expect(await tableParNom(db, 'interventions_it').get('T-1')).toMatchObject({ reste_a_payer: 0 });
  });

  it('offers a reader neither parts nor payments to change', async () => {
    const user = monter('lecteur');
    const fiche = await ouvrirTicket(user);
    expect(within(fiche).getByRole('region', { name: 'Paiements' })).toBeTruthy();
    expect(within(fiche).queryByRole('button', { name: 'Encaisser' })).toBeNull();
    expect(within(fiche).queryByRole('button', { name: 'Poser une pièce' })).toBeNull();
  });
});
