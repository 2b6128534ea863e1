// Parts and payments through the owner's real access (the store over fake-indexeddb): what the
// store holds after each action, and what a change made elsewhere between the read and the write
// does to it.
import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import type { AccesDonnees } from '../../donnees/acces';
import { accesLocal } from '../../donnees/local';
import type { BaseTekvor } from '../../store/db';
import { lireEntreesRecentes, verifierJournal } from '../../store/journal';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement, lireTombstones } from '../../store/records';
import { encaisser, supprimerOperationsCaisse } from './paiements/actionsPaiements';
import { poserPiece, retirerPiece } from './pieces/actionsPieces';

horlogeParTest('2026-12-14T09:00:00.000Z');

const TICKETS = 'interventions_it';
const STOCK = 'stocks_materiel';
const CAISSE = 'caisse_it';
const DEF_TICKETS = MODULES[0];

async function atelier(stock = 8) {
  const db = nouvelleBase();
  await enregistrerEnregistrement(db, TICKETS, ticketDe('T-1'), 'awa');
  await enregistrerEnregistrement(db, TICKETS, ticketDe('T-2'), 'awa');
  await enregistrerEnregistrement(
    db,
    STOCK,
    {
      id: 'A-1',
      code_article: 'ART-2026-0001',
      designation: 'Barrette RAM 8 Go',
      stock_actuel: stock,
      seuil_alerte: 2,
      prix_unitaire: 12000,
    },
    'awa',
  );
  return { db, acces: accesLocal(db, { utilisateur: 'awa', formation: false }) };
}

function ticketDe(id: string): Enregistrement {
  return {
    id,
    numero_ticket: `INT-${id}`,
    quantite: 1,
    prix_unitaire: 30000,
    montant_total: 30000,
    montant_verse: 5000,
    reste_a_payer: 25000,
    mode_paiement: 'Espèces',
  };
}

const lire = async (db: BaseTekvor, table: string, id: string) =>
  (await db.table(table).get(id)) as Enregistrement;

/**
 * The access, with `entre` run once just after the first read of `table`: a change made on
 * another device between what this one read and what it sends.
 */
function avecChangementEntre(
  acces: AccesDonnees,
  table: string,
  entre: () => Promise<unknown>,
): AccesDonnees {
  let fait = false;
  return {
    ...acces,
    lireParIds: async (t, ids) => {
      const lu = await acces.lireParIds!(t, ids);
      if (t === table && !fait) {
        fait = true;
        await entre();
      }
      return lu;
    },
  };
}

describe('parts fitted', () => {
  it('takes the quantity off the stock with the line on the ticket, and puts it back on removal', async () => {
    const { db, acces } = await atelier();
    const r = await poserPiece(acces, await lire(db, TICKETS, 'T-1'), 'A-1', 1, () => 'L-1');
    expect(r).toEqual({
      ok: true,
      message: 'Pièce posée : « Barrette RAM 8 Go » (ART-2026-0001) × 1. Il en reste 7 en stock.',
    });
    expect((await lire(db, STOCK, 'A-1')).stock_actuel).toBe(7);
    const ticket = await lire(db, TICKETS, 'T-1');
    expect(ticket).toMatchObject({ version_enregistrement: 2, numero_ticket: 'INT-T-1' });
    expect(ticket.pieces_posees).toEqual([
      expect.objectContaining({ ligne: 'L-1', article_id: 'A-1', quantite: 1, prix_achat: 12000 }),
    ]);
    const entrees = await lireEntreesRecentes(db, 2);
    expect(entrees.map((e) => e.cible).sort()).toEqual([`${TICKETS}:T-1`, `${STOCK}:A-1`]);

    expect((await retirerPiece(acces, ticket, 'L-1')).ok).toBe(true);
    expect((await lire(db, STOCK, 'A-1')).stock_actuel).toBe(8);
    expect((await lire(db, TICKETS, 'T-1')).pieces_posees).toEqual([]);
    expect((await verifierJournal(db)).intact).toBe(true);
  });

  it('refuses more than the stock, naming the article and what is left, and writes nothing', async () => {
    const { db, acces } = await atelier(2);
    const avant = await db.journal.count();
    const r = await poserPiece(acces, await lire(db, TICKETS, 'T-1'), 'A-1', 3);
    expect(r).toEqual({
      ok: false,
      message: 'Stock insuffisant pour « Barrette RAM 8 Go » (ART-2026-0001) : il en reste 2.',
    });
    expect((await lire(db, STOCK, 'A-1')).stock_actuel).toBe(2);
    expect(await db.journal.count()).toBe(avant);
  });

  it('lets one of two devices take the last unit; the other is refused with what is left', async () => {
    const { db, acces } = await atelier(1);
    // The other device takes the last unit right after this one read the article.
    const autre = async () =>
      expect((await poserPiece(acces, await lire(db, TICKETS, 'T-2'), 'A-1', 1)).ok).toBe(true);
    const course = avecChangementEntre(acces, STOCK, autre);
    const r = await poserPiece(course, await lire(db, TICKETS, 'T-1'), 'A-1', 1);
    expect(r).toEqual({
      ok: false,
      message: 'Stock insuffisant pour « Barrette RAM 8 Go » (ART-2026-0001) : il en reste 0.',
      conflit: true,
    });
    expect((await lire(db, STOCK, 'A-1')).stock_actuel).toBe(0);
    expect((await lire(db, TICKETS, 'T-1')).pieces_posees).toBeUndefined();
  });

  it('refuses a part on a ticket changed since it was shown', async () => {
    const { db, acces } = await atelier();
    const montre = await lire(db, TICKETS, 'T-1');
    await enregistrerEnregistrement(
      db,
      TICKETS,
      { ...montre, op_uuid: 'ailleurs', observations: 'vu' },
      'ben',
    );
    const r = await poserPiece(acces, montre, 'A-1', 1);
    expect(r.ok).toBe(false);
    expect(r.message).toContain('Ce ticket vient d');
    expect((await lire(db, STOCK, 'A-1')).stock_actuel).toBe(8);
  });
});

describe('payments', () => {
  const saisie = { montant: 25000, mode: 'Wave', date: '14/12/2026' };

  it('books the balance: the ticket is settled and the cash book gains the entry, in one chain', async () => {
    const { db, acces } = await atelier();
    const ticket = await lire(db, TICKETS, 'T-1');
    const r = await encaisser(
      acces,
      DEF_TICKETS,
      ticket,
      saisie,
      'FCFA',
      () => new Date('2026-12-14T10:00:00Z'),
    );
    expect(r).toEqual({ ok: true, message: '25 000 FCFA encaissés, inscrits au journal de caisse.' });
    expect(await lire(db, TICKETS, 'T-1')).toMatchObject({ montant_verse: 30000, reste_a_payer: 0 });
    const [operation] = await acces.lireLies(CAISSE, 'ticket_id', 'T-1');
    expect(operation).toMatchObject({
      type_operation: 'Encaissement dépannage & réseau',
      libelle_operation: 'Ticket INT-T-1',
      mode_paiement: 'Wave',
      montant_entree: 25000,
      montant_sortie: 0,
      statut: 'Validé',
      date_operation: '14/12/2026',
    });
    expect(String(operation.numero_piece)).toMatch(/^CAI-2026-\d{4}$/);
    expect((await verifierJournal(db)).intact).toBe(true);
  });

  it.each<[string, number, string]>([
    [
      'now more than the balance',
      10000,
      "Le montant dépasse le solde à payer (5 000 FCFA) : rien n'a été encaissé.",
    ],
    [
      'still within the balance',
      2000,
      "Ce ticket vient d'être modifié sur un autre poste : rien n'a été encaissé. Vérifiez le solde et recommencez.",
    ],
  ])(
    'writes neither record when the ticket was paid elsewhere since shown (%s)',
    async (_, montant, message) => {
      const { db, acces } = await atelier();
      const montre = await lire(db, TICKETS, 'T-1');
      await encaisser(acces, DEF_TICKETS, montre, { ...saisie, montant: 20000 }, 'FCFA');
      const r = await encaisser(acces, DEF_TICKETS, montre, { ...saisie, montant }, 'FCFA');
      expect(r).toEqual({ ok: false, message, conflit: true });
      expect(await lire(db, TICKETS, 'T-1')).toMatchObject({ montant_verse: 25000, reste_a_payer: 5000 });
      expect(await acces.lireLies(CAISSE, 'ticket_id', 'T-1')).toHaveLength(1);
    },
  );

  it.each([
    [true, 5000, 25000],
    [false, 30000, 0],
  ])('deleting a payment with the amount taken off the ticket: %s', async (deduire, verse, reste) => {
    const { db, acces } = await atelier();
    await encaisser(acces, DEF_TICKETS, await lire(db, TICKETS, 'T-1'), saisie, 'FCFA');
    const operations = await acces.lireLies(CAISSE, 'ticket_id', 'T-1');
    expect(await supprimerOperationsCaisse(acces, DEF_TICKETS, operations, deduire)).toEqual({ ok: true });
    expect(await db.table(CAISSE).count()).toBe(0);
    expect((await lireTombstones(db)).map((t) => t.id)).toContain(String(operations[0].id));
    expect(await lire(db, TICKETS, 'T-1')).toMatchObject({ montant_verse: verse, reste_a_payer: reste });
  });
});
