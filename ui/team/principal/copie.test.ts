import { describe, expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { suivreChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { enregistrerInvitations, lireDonneesEquipe } from '../../store/equipe';
import { espionnerLectures, horlogeParTest, nouvelleBase } from '../../store/outils-test';
import {
  enregistrerEnregistrement,
  enregistrerEnregistrements,
  supprimerEnregistrements,
} from '../../store/records';
import { creerCopieEquipe } from './copie';
import { construireSnapshot, type Snapshot } from './snapshot';

horlogeParTest();

const TICKETS = 'interventions_it';
const STOCK = 'stocks_materiel';
const PROFIL = { ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier « Mpila » "Nord"' };
const INVITATIONS = [{ code: '123456', expire_le: '2026-12-14T10:15:00.000Z' } as never];

function preparer(db: BaseTekvor) {
  const suivi = suivreChangements(db);
  const copie = creerCopieEquipe({
    db,
    suivi,
    profil: () => PROFIL,
    invitationsEnMemoire: () => INVITATIONS,
  });
  return { copie, suivi };
}

/** What a whole fresh build gives now. */
async function copieEntiere(db: BaseTekvor): Promise<string> {
  return JSON.stringify(construireSnapshot(await lireDonneesEquipe(db), PROFIL, INVITATIONS));
}

/** A snapshot with each table's rows in id order, since row order is not part of the copy. */
function parId(texte: string): Snapshot {
  const s = JSON.parse(texte) as Snapshot;
  for (const lignes of Object.values(s.tables)) lignes.sort((a, b) => (String(a.id) < String(b.id) ? -1 : 1));
  return s;
}

/** A small seeded generator, so that a failing sequence can be replayed. */
function generateur(graine: number) {
  let etat = graine;
  const suivant = () => {
    etat = (etat * 1103515245 + 12345) % 2 ** 31;
    return etat / 2 ** 31;
  };
  return {
    entier: (n: number) => Math.floor(suivant() * n),
    choisir: <T>(v: readonly T[]) => v[Math.floor(suivant() * v.length)],
  };
}

describe("the team server's copy, built incrementally", () => {
  it.each([1, 7, 42])('matches a whole fresh build after any mix of writes (seed %i)', async (graine) => {
    const db = nouvelleBase();
    const g = generateur(graine);
    await enregistrerEnregistrements(
      db,
      TICKETS,
      Array.from({ length: 30 }, (_, i) => ({ id: `T-${i}`, nom_client: `Client ${i}` })),
      'jean',
    );
    const { copie } = preparer(db);
    // Row order is key order after a whole read: the first text is the full build's, exactly.
    expect(await copie.construire()).toBe(await copieEntiere(db));

    const id = () => `${g.choisir(['T', 'S'])}-${g.entier(40)}`;
    const tableDe = (i: string) => (i.startsWith('T') ? TICKETS : STOCK);
    const ecritures: Array<() => Promise<unknown>> = [
      () => {
        const i = id();
        return enregistrerEnregistrement(
          db,
          tableDe(i),
          { id: i, note: `n°${g.entier(1000)} « à jour »` },
          'jean',
        );
      },
      () => {
        const i = id();
        return supprimerEnregistrements(db, tableDe(i), [i, id()], 'jean');
      },
      // A training save: a new training row, or a stored row turned into one; both leave the copy.
      () => {
        const i = id();
        return enregistrerEnregistrement(db, tableDe(i), { id: i }, 'jean', true);
      },
      () => db.table(g.choisir([TICKETS, STOCK])).clear(),
      () =>
        enregistrerEnregistrements(
          db,
          STOCK,
          Array.from({ length: 55 }, (_, k) => ({ id: `S-${k}`, quantite: g.entier(9) })),
          'jean',
        ),
      () => db.comptes.put({ id: `c-${g.entier(3)}`, identifiant: 'grace', actif: g.entier(2) === 1 }),
      () => enregistrerInvitations(db, g.entier(2) ? [] : INVITATIONS),
    ];
    const ecrireAuHasard = () => g.choisir(ecritures)();

    for (let tour = 0; tour < 25; tour += 1) {
      for (let k = g.entier(4); k > 0; k -= 1) await ecrireAuHasard();
      if (g.entier(3) === 0) {
        // Writes landing while builds run: they may or may not be in these builds, but never lost.
        await Promise.all([copie.construire(), ecrireAuHasard(), copie.construire(), ecrireAuHasard()]);
      }
      expect(parId(await copie.construire())).toEqual(parId(await copieEntiere(db)));
    }
  });

  it('re-reads only the rows written since the last build', async () => {
    const db = nouvelleBase();
    const lus = espionnerLectures(db, TICKETS);
    await db
      .table(TICKETS)
      .bulkPut(Array.from({ length: 200 }, (_, i) => ({ id: `T-${i}`, est_formation: false })));
    const { copie } = preparer(db);
    await copie.construire();
    expect(lus).toMatchObject({ entieres: 1, parCle: 0 });

    await enregistrerEnregistrement(db, TICKETS, { id: 'T-5', nom_client: 'Cabinet Mavoungou' }, 'jean');
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-nouveau' }, 'jean');
    await supprimerEnregistrements(db, TICKETS, ['T-7'], 'jean');
    await enregistrerEnregistrement(db, STOCK, { id: 'S-1' }, 'jean');
    Object.assign(lus, { entieres: 0, parCle: 0 });
    const texte = await copie.construire();
    expect(lus).toMatchObject({ entieres: 0, parCle: 3 });
    expect(parId(texte)).toEqual(parId(await copieEntiere(db)));

    Object.assign(lus, { entieres: 0, parCle: 0 });
    await copie.construire();
    expect(lus).toMatchObject({ entieres: 0, parCle: 0 });
  });

  it('after a failed read, builds whole again rather than lose the rows it was to read', async () => {
    const db = nouvelleBase();
    const lus = espionnerLectures(db, TICKETS);
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-1' }, 'jean');
    const { copie } = preparer(db);
    await copie.construire();
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-1', nom_client: 'Cabinet Mavoungou' }, 'jean');
    lus.echecs = 1;
    await expect(copie.construire()).rejects.toThrow('Disque occupé');
    lus.entieres = 0;
    const texte = await copie.construire();
    expect(lus.entieres).toBe(1);
    expect(JSON.parse(texte).tables[TICKETS][0].nom_client).toBe('Cabinet Mavoungou');
  });
});
