// @vitest-environment jsdom
// "Clôture de caisse" in the cash book over the real store: who sees it, a close made by keyboard
// alone, the mark an operation changed after it gets, and the report handed to the output channels.
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Role } from '../../domain/roles';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { permissionsRole } from '../../domain/roles';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { creerDiffusion } from '../../donnees/diffusion';
import { accesLocal } from '../../donnees/local';
import type { DescriptionDocument } from '../../documents/types';
import { lireCloturesDuJour } from '../../store/cloturesCaisse';
import { ouvrirBase, type BaseTekvor } from '../../store/db';
import { verifierJournal } from '../../store/journal';
import { enregistrerEnregistrement } from '../../store/records';
import { stockageMemoire } from '../../store/stockage';
import { EcranModule } from '../ecran/EcranModule';
import { oublierVues } from '../ecran/memoireVues';
import { rappelsEcranModule } from '../ecran/outils-test';

const JOUR = '28/11/2026';
let db: BaseTekvor;
let numero = 0;

const operation = (id: string, valeurs: Record<string, unknown>) =>
  enregistrerEnregistrement(
    db,
    'caisse_it',
    {
      id,
      numero_piece: `CAI-${id}`,
      date_operation: JOUR,
      type_operation: 'Encaissement dépannage & réseau',
      libelle_operation: `Opération ${id}`,
      mode_paiement: 'Espèces',
      montant_entree: 0,
      montant_sortie: 0,
      statut: 'Validé',
      ...valeurs,
    },
    'proprio',
  );

beforeEach(async () => {
  db = ouvrirBase(`cloture-caisse-${++numero}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
  await operation('1', { montant_entree: 25000 });
  await operation('2', { montant_sortie: 4000 });
  await operation('3', { mode_paiement: 'Wave', montant_entree: 10000 });
  await operation('4', { montant_entree: 99000, statut: 'Annulée' });
  await operation('5', { montant_entree: 7000, date_operation: '27/11/2026' });
});

afterEach(() => {
  cleanup();
  db.close();
});

interface Situation {
  readonly role?: Role;
  readonly principal?: boolean;
  readonly formation?: boolean;
}

function afficher(o: Situation = {}) {
  const rendrePdf = vi.fn(async (_: DescriptionDocument) => 'JVBERi0=');
  const enregistrerFichier = vi.fn(async (nom: string) => ({
    ok: true,
    chemin: `/Documents/${nom}`,
    message: `PDF enregistré : ${nom}`,
  }));
  const imprimer = vi.fn(async () => ({ ok: true, message: 'Impression lancée' }));
  // The store's committed writes do not reach jsdom's window: the feed is told by hand.
  const feed = creerDiffusion();
  const acces = {
    ...accesLocal(db, { utilisateur: 'proprio', formation: o.formation ?? false }),
    surChangements: feed.surChangements,
  };
  render(
    <FournisseurDonnees acces={acces}>
      <EcranModule
        definition={trouverModule('module5')!}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: o.role ?? 'proprietaire' }}
        permissions={permissionsRole(o.role ?? 'proprietaire')}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={o.formation ?? false}
        baseCloture={o.principal === false ? undefined : db}
        services={{
          stockage: stockageMemoire(),
          maintenant: () => new Date(2026, 10, 28, 18, 30),
          rendrePdf,
          enregistrerFichier,
          imprimer,
        }}
        {...rappelsEcranModule()}
      />
    </FournisseurDonnees>,
  );
  return { acces, feed, rendrePdf, enregistrerFichier, imprimer };
}

describe('who is offered the close', () => {
  it.each<[string, Situation, boolean]>([
    ['the owner on the PC', {}, true],
    ['a manager on the PC', { role: 'gestionnaire' }, true],
    ['a reader', { role: 'lecteur' }, false],
    ['a phone', { principal: false }, false],
    ['training mode', { formation: true }, false],
  ])('%s: %s', async (_, o, visible) => {
    afficher(o);
    await screen.findAllByText(o.formation ? /Aucun élément/ : 'CAI-1');
    expect(screen.queryByRole('button', { name: 'Clôture de caisse' }) !== null).toBe(visible);
  });
});

async function ouvrirAuClavier() {
  const user = userEvent.setup();
  const sorties = afficher();
  const bouton = await screen.findByRole('button', { name: 'Clôture de caisse' });
  bouton.focus();
  await user.keyboard('{Enter}');
  const dialogue = await screen.findByRole('dialog', { name: 'Clôture de caisse' });
  // The cash book is read: the day's expected cash shows.
  await within(dialogue).findByText('21 000 FCFA');
  return { user, dialogue, ...sorties };
}

describe('closing a day', () => {
  it('by keyboard: counts typed, écart shown, close saved with its journal entry', async () => {
    const { user, dialogue } = await ouvrirAuClavier();
    const especes = within(dialogue).getByRole('textbox', { name: 'Compté Espèces' });
    // Wave starts at what its statement should show; the drawer waits for the count.
    expect(within(dialogue).getByRole('textbox', { name: 'Compté Wave' })).toHaveProperty('value', '10 000');
    expect(especes).toHaveProperty('value', '');
    especes.focus();
    await user.keyboard('20500');
    expect(within(dialogue).getByTestId('ecart-total').textContent).toBe('-500 FCFA');
    // Tab walks on to the save button, past Wave's input and the other buttons.
    const enregistrer = within(dialogue).getByRole('button', { name: 'Enregistrer la clôture' });
    while (document.activeElement !== enregistrer) await user.tab();
    await user.keyboard('{Enter}');
    await within(dialogue).findByText(`Clôture du ${JOUR} enregistrée.`);

    const [cloture] = await lireCloturesDuJour(db, JOUR);
    expect(cloture.operations.map((o) => o.numero_piece)).toEqual(['CAI-1', 'CAI-2', 'CAI-3']);
    expect(cloture.lignes.map((l) => [l.mode, l.attendu, l.compte, l.ecart])).toEqual([
      ['Espèces', 21000, 20500, -500],
      ['Wave', 10000, 10000, 0],
    ]);
    expect(await verifierJournal(db)).toMatchObject({ intact: true });
    expect((await within(dialogue).findByTestId('cloture-existante')).textContent).toContain(
      'écart -500 FCFA',
    );
  });

  it('refuses without the drawer counted, and saves nothing', async () => {
    const { user, dialogue } = await ouvrirAuClavier();
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer la clôture' }));
    await within(dialogue).findByText('Saisissez le montant compté pour « Espèces ».');
    expect(await lireCloturesDuJour(db, JOUR)).toEqual([]);
  });

  it('marks an operation changed after the close, on the screen and in the report', async () => {
    const { user, dialogue, acces, feed, rendrePdf, enregistrerFichier } = await ouvrirAuClavier();
    within(dialogue).getByRole('textbox', { name: 'Compté Espèces' }).focus();
    await user.keyboard('21000');
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer la clôture' }));
    await within(dialogue).findByText(`Clôture du ${JOUR} enregistrée.`);

    const avant = (await acces.lireParIds!('caisse_it', ['2'])).trouves[0];
    const r = await acces.enregistrer(
      'caisse_it',
      { id: avant.id, montant_sortie: 6000 },
      Number(avant.version_enregistrement),
    );
    expect(r).toMatchObject({ ok: true });
    act(() => feed.emettre(new Map([['caisse_it', new Set(['2'])]])));
    const marques = await within(dialogue).findByRole('list', { name: 'Opérations modifiées après clôture' });
    expect(marques.textContent).toBe('CAI-2 (modifiée) : modifiée après clôture');

    await user.click(within(dialogue).getByRole('button', { name: 'Rapport PDF' }));
    await waitFor(() => expect(enregistrerFichier).toHaveBeenCalled());
    expect(enregistrerFichier.mock.calls[0][0]).toMatch(/^rapport-cloture-2026-11-28-\d+\.pdf$/);
    const desc = rendrePdf.mock.calls[0][0];
    expect(desc.titre).toBe(`Rapport de clôture du ${JOUR}`);
    const operations = desc.annexes?.find((a) => a.titre === 'Opérations comptées');
    // The amounts closed stay; the changed one carries the mark.
    expect(operations?.lignes.map((l) => [l[0], l[4], l[5]])).toEqual([
      ['CAI-1', '0\u00A0FCFA', ''],
      ['CAI-2', '4\u00A0000\u00A0FCFA', 'modifiée après clôture'],
      ['CAI-3', '0\u00A0FCFA', ''],
    ]);

    // The same report on the receipt printer's strip, at the width the settings give.
    await user.click(within(dialogue).getByRole('button', { name: 'Rapport reçu 80 mm' }));
    // The strip's PDF is made for real by the PDF library: slower than the mocked A4 one.
    await within(dialogue).findByText(/^Rapport de clôture 80 mm — /, undefined, { timeout: 15_000 });
    expect(enregistrerFichier.mock.calls[1][0]).toMatch(/^rapport-cloture-2026-11-28-\d+-80mm\.pdf$/);
  });
});
