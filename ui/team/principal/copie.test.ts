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
import { creerCopieEquipe, type CopieConstruite } from './copie';
import { generateur, modeleHote, parId } from './outils-test';
import { construireSnapshot } from './snapshot';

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

describe("the team server's copy, built incrementally", () => {
  it.each([1, 7, 42])(
    'matches a whole fresh build after any mix of writes, and so do its changed rows laid over the previous copy (seed %i)',
    async (graine) => {
      const db = nouvelleBase();
      const g = generateur(graine);
      await enregistrerEnregistrements(
        db,
        TICKETS,
        Array.from({ length: 30 }, (_, i) => ({ id: `T-${i}`, nom_client: `Client ${i}` })),
        'jean',
      );
      const { copie } = preparer(db);
      const premiere = await copie.construire();
      // Row order is key order after a whole read: the first text is the full build's, exactly.
      expect(premiere.complet()).toBe(await copieEntiere(db));
      expect(premiere.lignes).toBeNull();
      const hote = modeleHote();
      hote.complet(premiere.complet());
      // A build's changed rows are relative to the build before: once one is missed, only a
      // complete copy can bring the host up to date.
      let completeRequise = false;
      const remettre = (c: CopieConstruite, complet: boolean) => {
        if (!completeRequise && c.lignes !== null) hote.lignes(c.lignes);
        else if (complet) hote.complet(c.complet());
        completeRequise = (completeRequise || c.lignes === null) && !complet;
      };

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
          const [a, , b] = await Promise.all([
            copie.construire(),
            ecrireAuHasard(),
            copie.construire(),
            ecrireAuHasard(),
          ]);
          // The first one's complete text can no longer be joined: the second build has begun.
          expect(() => a.complet()).toThrow('Copie dépassée');
          remettre(a, false);
          remettre(b, false);
        }
        const c = await copie.construire();
        const entiere = parId(await copieEntiere(db));
        expect(parId(c.complet())).toEqual(entiere);
        remettre(c, true);
        expect(hote.etat()).toEqual(entiere);
      }
    },
  );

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
    const texte = (await copie.construire()).complet();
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
    const reprise = await copie.construire();
    expect(lus.entieres).toBe(1);
    expect(reprise.lignes).toBeNull();
    const texte = reprise.complet();
    expect(JSON.parse(texte).tables[TICKETS][0].nom_client).toBe('Cabinet Mavoungou');
  });

  it('hands over as changed rows the rows written, the ids deleted or turned training, and the small parts whole', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrements(
      db,
      TICKETS,
      ['T-1', 'T-2', 'T-3', 'T-4'].map((id) => ({ id, nom_client: 'Client' })),
      'jean',
    );
    await enregistrerEnregistrement(db, STOCK, { id: 'S-1' }, 'jean');
    const { copie } = preparer(db);
    await copie.construire();

    await enregistrerEnregistrement(db, TICKETS, { id: 'T-1', nom_client: 'Cabinet « Mavoungou »' }, 'jean');
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-9' }, 'jean');
    await supprimerEnregistrements(db, TICKETS, ['T-2', 'T-absent'], 'jean');
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-3' }, 'jean', true);
    await enregistrerEnregistrement(db, TICKETS, { id: 'F-1' }, 'jean', true);
    await db.comptes.put({ id: 'c-1', identifiant: 'grace', actif: true });
    const { lignes } = await copie.construire();

    const entiere = JSON.parse(await copieEntiere(db));
    const delta = JSON.parse(lignes!);
    expect(Object.keys(delta.tables)).toEqual([TICKETS]);
    expect(delta.tables[TICKETS].map((l: { id: string }) => l.id).sort()).toEqual(['T-1', 'T-9']);
    expect(delta.tables[TICKETS].find((l: { id: string }) => l.id === 'T-1')).toEqual(
      entiere.tables[TICKETS].find((l: { id: string }) => l.id === 'T-1'),
    );
    expect(delta.supprimes[TICKETS].sort()).toEqual(['F-1', 'T-2', 'T-3', 'T-absent']);
    const petitesDelta = { ...delta, tables: undefined, supprimes: undefined };
    expect(petitesDelta).toEqual({ ...entiere, tables: undefined });
    expect(petitesDelta.comptes).toEqual([{ id: 'c-1', identifiant: 'grace', actif: true }]);
    expect(petitesDelta.tombstones.map((t: { id: string }) => t.id).sort()).toEqual(['T-2', 'T-absent']);

    // Nothing written since: no rows, the small parts still whole.
    const calme = JSON.parse((await copie.construire()).lignes!);
    expect([calme.tables, calme.supprimes]).toEqual([{}, {}]);
    expect(calme.comptes).toHaveLength(1);

    // A table read whole again: its changes are not known row by row.
    await db.table(STOCK).clear();
    expect((await copie.construire()).lignes).toBeNull();
  });
});
