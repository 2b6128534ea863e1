import { describe, expect, it, vi } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { suivreChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { enregistrerInvitations, lireDonneesEquipe, lireInvitations } from '../../store/equipe';
import { lireEntreesRecentes, verifierJournal } from '../../store/journal';
import {
  lireMutationsEnAttente,
  lireMutationsRefusees,
  lireRemise,
  stockerRemise,
  type Remise,
} from '../../store/mutationsWifi';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement, supprimerEnregistrements } from '../../store/records';
import { lireTombstones } from '../../store/tombstones';
import { creerCyclePrincipal, ESSAIS_MAX, type CibleAppliquee, type OptionsCycle } from './cycle';
import { generateur, modeleHote, parId } from './outils-test';
import { construireSnapshot, type Snapshot } from './snapshot';

horlogeParTest();

const TABLE = 'interventions_it';
const sauver = (db: BaseTekvor, id: string, extra: Record<string, unknown> = {}) =>
  enregistrerEnregistrement(db, TABLE, { id, numero_ticket: id, ...extra }, 'jean');
const upsert = (id: string, op: string, extra: Record<string, unknown> = {}) => ({
  type: 'upsert',
  table: TABLE,
  op_uuid: op,
  record: { id, op_uuid: op, numero_ticket: id, nom_client: 'Cabinet Mavoungou', ...extra },
  utilisateur: 'grace',
});

/** A phone's action over several records, queued by the server as one unit. */
const groupe = (op: string, ...mutations: Record<string, unknown>[]) => ({
  type: 'groupe',
  op_uuid: op,
  mutations,
  utilisateur: 'grace',
});

const PROFIL = { ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Mpila' };

/**
 * A team server stand-in: each pull hands over the next prepared answer; pushes are laid over a
 * model of the host's copy, and each call is recorded ('complet' or 'lignes'). `pannes` makes
 * the next calls of a command fail.
 */
function serveur(db: BaseTekvor, tirages: Record<string, unknown>[], options: Partial<OptionsCycle> = {}) {
  const pousses: Snapshot[] = [];
  const appels: Array<'complet' | 'lignes'> = [];
  const appliquees: CibleAppliquee[][] = [];
  const pannes = { complet: 0, lignes: 0 };
  const hote = modeleHote();
  const suivi = suivreChangements(db);
  const cycle = creerCyclePrincipal({
    db,
    suivi,
    profil: () => PROFIL,
    invitationsEnMemoire: () => [],
    surDonneesAppliquees: (cibles) => void appliquees.push([...cibles]),
    pont: {
      tirer: async () => JSON.stringify(tirages.shift() ?? { mutations: [] }),
      pousser: async (json) => {
        appels.push('complet');
        if (pannes.complet > 0 && pannes.complet--) throw new Error('Serveur occupé');
        pousses.push(JSON.parse(json));
        hote.complet(json);
      },
      pousserLignes: async (json) => {
        appels.push('lignes');
        if (pannes.lignes > 0 && pannes.lignes--) throw new Error('Serveur occupé');
        hote.lignes(json);
      },
    },
    ...options,
  });
  return { cycle, pousses, appels, appliquees, pannes, hote };
}

/** The complete copy of the store now, comparable with the host model's. */
async function copieDuMagasin(db: BaseTekvor): Promise<Snapshot> {
  return parId(JSON.stringify(construireSnapshot(await lireDonneesEquipe(db), PROFIL, [])));
}

describe("the principal's pull cycle", () => {
  it('applies the same write once, and two writes of one record as two versions', async () => {
    const db = nouvelleBase();
    const { cycle, appliquees } = serveur(db, [
      {
        mutations: [
          upsert('T-1', 'op-1'),
          upsert('T-1', 'op-1'),
          upsert('T-2', 'op-2'),
          upsert('T-2', 'op-3'),
        ],
      },
    ]);
    expect(await cycle.executer()).toBe('termine');
    expect(await db.table(TABLE).get('T-1')).toMatchObject({ version_enregistrement: 1, op_uuid: 'op-1' });
    expect(await db.table(TABLE).get('T-2')).toMatchObject({ version_enregistrement: 2, op_uuid: 'op-3' });
    const entrees = await lireEntreesRecentes(db, 10);
    expect(entrees.map((e) => [e.action, e.utilisateur])).toEqual([
      ['MODIFICATION', 'grace'],
      ['CREATION', 'grace'],
      ['CREATION', 'grace'],
    ]);
    expect((await verifierJournal(db)).intact).toBe(true);
    // The open lists are told which records to read again, once per cycle; the repeat was
    // recognised by its op_uuid before anything was applied.
    expect(appliquees).toEqual([['T-1', 'T-2', 'T-2'].map((id) => ({ table: TABLE, id }))]);
  });

  it('deletes under the collaborator name, tombstoning even a record already gone', async () => {
    const db = nouvelleBase();
    const { cycle, appliquees } = serveur(db, [
      { mutations: [{ type: 'delete', table: TABLE, id: 'absent' }, { type: 'autre' }] },
    ]);
    await cycle.executer();
    expect(await lireTombstones(db)).toMatchObject([
      { table: TABLE, id: 'absent', deleted_by: 'collab_wifi' },
    ]);
    expect((await lireEntreesRecentes(db, 5)).map((e) => e.action)).toEqual(['SUPPRESSION_GROUPEE']);
    expect(appliquees).toEqual([[{ table: TABLE, id: 'absent' }]]);
  });

  it('loses nothing behind a change that fails: it is retried, then set aside, and the rest applied', async () => {
    const db = nouvelleBase();
    const mauvaise = { type: 'upsert', table: 'comptes', record: { id: 'x', role: 'proprietaire' } };
    const { cycle } = serveur(db, [{ mutations: [upsert('T-1', 'op-1'), mauvaise, upsert('T-2', 'op-2')] }]);
    await cycle.executer();
    expect(await db.table(TABLE).get('T-1')).toBeDefined();
    expect(await db.table(TABLE).get('T-2')).toBeUndefined();
    expect((await lireMutationsEnAttente(db)).map((m) => [m.mutation.table, m.essais])).toEqual([
      ['comptes', 1],
      [TABLE, 0],
    ]);
    for (let i = 1; i < ESSAIS_MAX; i += 1) await cycle.executer();
    expect(await db.table(TABLE).get('T-2')).toBeDefined();
    expect(await lireMutationsEnAttente(db)).toEqual([]);
    const [refusee] = await lireMutationsRefusees(db);
    expect(refusee.mutation).toEqual(mauvaise);
    expect(refusee.raison).toBe('Table inconnue : comptes');
    expect(await db.comptes.get('x')).toBeUndefined();
  });

  it('sets a failing group aside whole after its retries, applying none of its changes', async () => {
    const db = nouvelleBase();
    const mauvais = groupe('g-1', upsert('T-1', 'op-1'), {
      type: 'upsert',
      table: 'comptes',
      record: { id: 'x', role: 'proprietaire' },
    });
    const { cycle, appliquees } = serveur(db, [{ mutations: [mauvais, upsert('T-2', 'op-2')] }]);
    for (let i = 0; i < ESSAIS_MAX; i += 1) await cycle.executer();
    expect(await db.table(TABLE).get('T-1')).toBeUndefined();
    expect(await db.comptes.get('x')).toBeUndefined();
    expect(await db.table(TABLE).get('T-2')).toBeDefined();
    const refusees = await lireMutationsRefusees(db);
    expect(refusees.map((r) => r.mutation)).toEqual([mauvais]);
    expect(refusees[0].raison).toMatch(/^Action non enregistrée.*Table inconnue : comptes/);
    expect(appliquees.flat()).toEqual([{ table: TABLE, id: 'T-2' }]);
  });

  it("refuses a group that a change made here since the server's copy outdates, leaving the owner's records", async () => {
    const db = nouvelleBase();
    // The server's copy had the article at version 1 with 8 units; the owner counted 5 since.
    await enregistrerEnregistrement(db, 'stocks_materiel', { id: 'A-1', stock_actuel: 8 }, 'jean');
    await enregistrerEnregistrement(db, 'stocks_materiel', { id: 'A-1', stock_actuel: 5 }, 'jean');
    const pose = groupe('g-2', upsert('T-1', 'op-1', { version_enregistrement: 1 }), {
      type: 'upsert',
      table: 'stocks_materiel',
      op_uuid: 'op-2',
      record: { id: 'A-1', op_uuid: 'op-2', stock_actuel: 7, version_enregistrement: 2 },
      utilisateur: 'grace',
    });
    const suite = groupe('g-3', {
      type: 'upsert',
      table: 'stocks_materiel',
      op_uuid: 'op-3',
      record: { id: 'A-1', op_uuid: 'op-3', stock_actuel: 4, version_enregistrement: 3 },
      utilisateur: 'grace',
    });
    const { cycle } = serveur(db, [{ mutations: [pose] }]);
    for (let i = 0; i < ESSAIS_MAX; i += 1) await cycle.executer();
    expect(await db.table('stocks_materiel').get('A-1')).toMatchObject({
      stock_actuel: 5,
      version_enregistrement: 2,
    });
    expect(await db.table(TABLE).get('T-1')).toBeUndefined();
    expect((await lireMutationsRefusees(db)).map((r) => r.mutation)).toEqual([pose]);
    // A change made on top of the owner's version goes through.
    const { cycle: ensuite } = serveur(db, [{ mutations: [suite] }]);
    await ensuite.executer();
    expect(await db.table('stocks_materiel').get('A-1')).toMatchObject({
      stock_actuel: 4,
      version_enregistrement: 3,
    });
  });

  it('takes account and invitation news: an empty invitation list empties, a missing one keeps', async () => {
    const db = nouvelleBase();
    await enregistrerInvitations(db, [{ code: '111111', expire_le: '2026-12-14T10:15:00.000Z' } as never]);
    const compte = { id: 'c1', identifiant: 'grace', premier_acces: false, sel_hex: 'ff'.repeat(16) };
    const { cycle } = serveur(db, [
      { mutations: [], comptes_maj: [compte] },
      { mutations: [], invitations_maj: [] },
    ]);
    await cycle.executer();
    expect(await db.comptes.get('c1')).toEqual(compte);
    expect(await lireInvitations(db)).toHaveLength(1);
    await cycle.executer();
    expect(await lireInvitations(db)).toEqual([]);
  });

  it('pushes a complete copy first, then only the changed rows, and only when the store changed', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'F-1', numero_ticket: 'F-1' }, 'jean', true);
    await enregistrerEnregistrement(db, TABLE, { id: 'R-1', numero_ticket: 'R-1' }, 'jean');
    await enregistrerInvitations(db, [{ code: '123456', expire_le: '2026-12-14T10:15:00.000Z' } as never]);
    const { cycle, pousses, appels, hote } = serveur(db, []);
    await cycle.executer();
    await cycle.executer();
    expect(appels).toEqual(['complet']);
    const [copie] = pousses;
    expect(copie.app_nom).toBe('TEKVOR Atelix Pro');
    expect(copie.identifiant_paquet).toBe('com.tekvor.atelix');
    expect(copie.structure.nomOrganisme).toBe('Atelier Mpila');
    expect(copie.tables[TABLE].map((r) => r.id)).toEqual(['R-1']);
    expect(copie.invitations[0].expire_le_ms).toBe(Date.parse('2026-12-14T10:15:00.000Z'));
    await enregistrerEnregistrement(db, TABLE, { id: 'R-2', numero_ticket: 'R-2' }, 'jean');
    await cycle.executer();
    expect(appels).toEqual(['complet', 'lignes']);
    expect(hote.etat()).toEqual(await copieDuMagasin(db));
    expect(hote.etat()!.tables[TABLE]).toHaveLength(2);
  });

  // After a first complete push: what the cycle (or a push) that follows hands over.
  it.each<[string, (o: ReturnType<typeof serveur> & { db: BaseTekvor }) => Promise<unknown>, string[]]>([
    ['a local save: its row only', (o) => sauver(o.db, 'R-2'), ['lignes']],
    [
      'a team change pushed at once: the small parts with no rows',
      async (o) => {
        await o.db.comptes.put({ id: 'c-1', identifiant: 'grace', actif: true });
        await o.cycle.pousser();
      },
      ['lignes'],
    ],
    ['a cleared table, read whole again', (o) => o.db.table(TABLE).clear(), ['complet']],
    [
      'a push that failed before it, even of changed rows',
      async (o) => {
        await sauver(o.db, 'R-2');
        Object.assign(o.pannes, { lignes: 1, complet: 1 });
        expect(await o.cycle.executer()).toBe('echec');
        o.appels.length = 0;
        await sauver(o.db, 'R-3');
      },
      ['complet'],
    ],
    [
      'changed rows the host refuses: the complete copy at once',
      async (o) => {
        o.hote.oublier();
        await sauver(o.db, 'R-2');
      },
      ['lignes', 'complet'],
    ],
    [
      'the copy built for the start, outside the pushes',
      async (o) => {
        await o.cycle.snapshotJson();
        await sauver(o.db, 'R-2');
      },
      ['complet'],
    ],
  ])('after %s', async (_cas, preparer, attendus) => {
    const db = nouvelleBase();
    await sauver(db, 'R-1');
    const o = serveur(db, []);
    await o.cycle.executer();
    o.appels.length = 0;
    await preparer({ ...o, db });
    await o.cycle.executer();
    expect(o.appels).toEqual(attendus);
    expect(o.hote.etat()).toEqual(await copieDuMagasin(db));
  });

  it('pushes the complete copy after a change is set aside, even when that cycle ends before its push', async () => {
    // The server's copy still shows the collaborator's version the principal refused.
    const db = nouvelleBase();
    const mauvaise = { type: 'upsert', table: 'comptes', record: { id: 'x' } };
    let panne = false;
    const tirages = [{ mutations: [mauvaise] }, { mutations: [] }, { mutations: [], sessions: [] }];
    const { cycle, appels } = serveur(db, tirages, {
      surSessions: () => {
        if (panne) throw new Error('Écran fermé');
      },
    });
    for (let i = 1; i < ESSAIS_MAX; i += 1) await cycle.executer();
    // A retry that leaves it waiting changes no record: changed rows suffice.
    expect(appels).toEqual(['complet', 'lignes']);
    panne = true;
    expect(await cycle.executer()).toBe('echec');
    expect(await lireMutationsRefusees(db)).toHaveLength(1);
    panne = false;
    await cycle.executer();
    await cycle.executer();
    expect(appels).toEqual(['complet', 'lignes', 'complet']);
  });

  it('hands one copy over at a time, in the order built', async () => {
    const db = nouvelleBase();
    let liberer = () => {};
    const appels: string[] = [];
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL,
      invitationsEnMemoire: () => [],
      pont: {
        tirer: async () => JSON.stringify({ mutations: [] }),
        pousser: () => {
          appels.push('complet');
          return new Promise<void>((ok) => (liberer = ok));
        },
        pousserLignes: async () => void appels.push('lignes'),
      },
    });
    const premier = cycle.executer();
    await vi.waitFor(() => expect(appels).toEqual(['complet']));
    await sauver(db, 'R-1');
    const ensuite = cycle.pousser();
    await new Promise((ok) => setTimeout(ok, 50));
    expect(appels).toEqual(['complet']);
    liberer();
    await Promise.all([premier, ensuite]);
    expect(appels).toEqual(['complet', 'lignes']);
  });

  it.each([3, 11, 29])(
    'keeps the host copy equal to the store after every cycle, whatever fails (seed %i)',
    async (graine) => {
      const db = nouvelleBase();
      const g = generateur(graine);
      for (let i = 0; i < 30; i += 1) await sauver(db, `T-${i}`);
      const tirages: Record<string, unknown>[] = [];
      const o = serveur(db, tirages);
      const id = () => `T-${g.entier(30)}`;
      let op = 0;
      const actions: Array<() => Promise<unknown>> = [
        () => sauver(db, id(), { nom_client: `Client ${g.entier(100)}` }),
        () => supprimerEnregistrements(db, TABLE, [id()], 'jean'),
        () => enregistrerEnregistrement(db, TABLE, { id: id() }, 'jean', true),
        () => enregistrerEnregistrement(db, 'stocks_materiel', { id: `S-${g.entier(5)}` }, 'jean'),
        () => db.comptes.put({ id: `c-${g.entier(3)}`, identifiant: 'grace', actif: g.entier(2) === 1 }),
        async () =>
          void tirages.push({
            mutations: [
              upsert(id(), `op-${(op += 1)}`, { nom_client: 'Grâce' }),
              { type: 'delete', table: TABLE, id: id(), op_uuid: `op-${(op += 1)}` },
            ],
          }),
        async () =>
          void tirages.push({ mutations: [{ type: 'upsert', table: 'comptes', record: { id: 'x' } }] }),
        async () => (o.pannes[g.choisir(['complet', 'lignes'] as const)] = 1),
        async () => Object.assign(o.pannes, { complet: 1, lignes: 1 }),
        async () => {
          o.hote.oublier();
          await sauver(db, id());
        },
        () => o.cycle.pousser().catch(() => undefined),
        () => db.table(TABLE).clear(),
      ];
      let termines = 0;
      for (let tour = 0; tour < 40; tour += 1) {
        for (let k = g.entier(3); k > 0; k -= 1) await g.choisir(actions)();
        if ((await o.cycle.executer()) !== 'termine') continue;
        termines += 1;
        expect(o.hote.etat()).toEqual(await copieDuMagasin(db));
      }
      expect(termines).toBeGreaterThan(20);
      expect(o.appels.filter((a) => a === 'lignes').length).toBeGreaterThan(5);
    },
  );

  describe('hand-over in two steps', () => {
    /**
     * The team server's side: accepted changes stay queued until a pull names them as stored,
     * and every pull hands over all the others. `ignorer` makes it miss the next confirmations
     * (a queue file it could not rewrite).
     */
    function serveurDeuxTemps(db: BaseTekvor) {
      const etat = { file: [] as Record<string, unknown>[], confirmes: [] as Remise[], ignorer: 0 };
      const cycle = () =>
        creerCyclePrincipal({
          db,
          suivi: suivreChangements(db),
          profil: () => PROFIL,
          invitationsEnMemoire: () => [],
          pont: {
            tirer: async (confirme) => {
              etat.confirmes.push(confirme);
              if (etat.ignorer > 0) etat.ignorer -= 1;
              else etat.file = etat.file.filter((m) => !confirme.op_uuids.includes(String(m.op_uuid)));
              return JSON.stringify({ mutations: etat.file });
            },
            pousser: async () => {},
            pousserLignes: async () => {},
          },
        });
      return { etat, cycle };
    }
    const journal = async (db: BaseTekvor) =>
      (await lireEntreesRecentes(db, 10)).map((e) => e.action).filter((a) => a !== 'INITIALISATION');

    it('hands again what a window closed before storing, and applies it once', async () => {
      const db = nouvelleBase();
      const { etat, cycle } = serveurDeuxTemps(db);
      etat.file.push(upsert('T-1', 'op-1'));
      // The store refuses right after the pull: as if the window closed then.
      const espion = vi.spyOn(db.meta, 'put').mockRejectedValueOnce(new Error('fenêtre fermée'));
      expect(await cycle().executer()).toBe('echec');
      espion.mockRestore();
      expect(await db.table(TABLE).get('T-1')).toBeUndefined();
      expect(await lireMutationsEnAttente(db)).toEqual([]);

      // The next start: nothing was confirmed, so the server hands it again.
      const relance = cycle();
      expect(await relance.executer()).toBe('termine');
      expect(await db.table(TABLE).get('T-1')).toMatchObject({ version_enregistrement: 1 });
      expect(etat.confirmes.at(-1)).toEqual({ op_uuids: [] });
      expect(etat.file).toHaveLength(1);
      await relance.executer();
      expect(etat.confirmes.at(-1)).toEqual({ op_uuids: ['op-1'] });
      expect(etat.file).toEqual([]);
      expect(await journal(db)).toEqual(['CREATION']);
    });

    it('applies a group in one go, reports each record, confirms it by its id and applies it once', async () => {
      const db = nouvelleBase();
      await sauver(db, 'T-3');
      const { etat, cycle } = serveurDeuxTemps(db);
      const appliquees: CibleAppliquee[][] = [];
      const paiement = groupe(
        'g-1',
        upsert('T-1', 'op-1'),
        { ...upsert('C-1', 'op-2'), table: 'caisse_it' },
        { type: 'delete', table: TABLE, id: 'T-3', op_uuid: 'op-3', utilisateur: 'grace' },
      );
      etat.file.push(paiement);
      const premier = cycle();
      const cycleSuivi = creerCyclePrincipal({
        db,
        suivi: suivreChangements(db),
        profil: () => PROFIL,
        invitationsEnMemoire: () => [],
        surDonneesAppliquees: (c) => void appliquees.push([...c]),
        pont: {
          tirer: async () => JSON.stringify({ mutations: [paiement] }),
          pousser: async () => {},
          pousserLignes: async () => {},
        },
      });
      expect(await cycleSuivi.executer()).toBe('termine');
      expect(appliquees).toEqual([
        [
          { table: TABLE, id: 'T-1' },
          { table: 'caisse_it', id: 'C-1' },
          { table: TABLE, id: 'T-3' },
        ],
      ]);
      expect(await db.table(TABLE).get('T-1')).toMatchObject({ op_uuid: 'op-1', version_enregistrement: 1 });
      expect(await db.table('caisse_it').get('C-1')).toBeDefined();
      expect(await db.table(TABLE).get('T-3')).toBeUndefined();
      const apres = await journal(db);
      // Handed again (a confirmation the server missed) it changes nothing more.
      etat.ignorer = 1;
      await premier.executer();
      expect(etat.confirmes.at(-1)).toEqual({ op_uuids: ['g-1'] });
      expect(etat.file).toEqual([paiement]);
      await premier.executer();
      expect(etat.file).toEqual([]);
      expect(await journal(db)).toEqual(apres);
      expect(await lireMutationsEnAttente(db)).toEqual([]);
    });

    it('applies once what was stored before the window closed, even handed again', async () => {
      const db = nouvelleBase();
      const { etat, cycle } = serveurDeuxTemps(db);
      const effacement = { type: 'delete', table: TABLE, id: 'T-9', op_uuid: 'op-2', utilisateur: 'grace' };
      etat.file.push(upsert('T-1', 'op-1'), effacement);
      const compte = { id: 'c-grace', identifiant: 'grace', premier_acces: false, pin_hash_hex: 'nouveau' };
      // A cycle stopped between its store and its applying: the pull's hand-over is stored, with
      // what to confirm, and nothing of it applied.
      await stockerRemise(db, {
        mutations: [...etat.file],
        comptes: [compte],
        comptesMarque: 5,
        invitations: null,
      });
      expect(await db.comptes.get('c-grace')).toMatchObject({ pin_hash_hex: 'nouveau' });
      expect(await lireRemise(db)).toEqual({ op_uuids: ['op-1', 'op-2'], comptes_marque: 5 });

      // After the restart the server misses the confirmation and hands both again.
      etat.ignorer = 1;
      const relance = cycle();
      expect(await relance.executer()).toBe('termine');
      expect(etat.confirmes.at(-1)).toEqual({ op_uuids: ['op-1', 'op-2'], comptes_marque: 5 });
      expect(await db.table(TABLE).get('T-1')).toMatchObject({ version_enregistrement: 1 });
      expect(await journal(db)).toEqual(['SUPPRESSION_GROUPEE', 'CREATION']);
      expect((await lireTombstones(db)).filter((t) => t.id === 'T-9')).toHaveLength(1);
      await relance.executer();
      expect(etat.file).toEqual([]);
      expect(await journal(db)).toEqual(['SUPPRESSION_GROUPEE', 'CREATION']);
    });
  });

  it('never runs two cycles at once', async () => {
    const db = nouvelleBase();
    const { cycle } = serveur(db, []);
    const [a, b] = await Promise.all([cycle.executer(), cycle.executer()]);
    expect([a, b]).toEqual(['termine', 'deja_en_cours']);
  });

  it('runs a cycle asked for during another one right after it, not alongside', async () => {
    const db = nouvelleBase();
    let enVol = 0;
    let plusHaut = 0;
    const tirages: string[] = [];
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL,
      invitationsEnMemoire: () => [],
      pont: {
        tirer: async () => {
          enVol += 1;
          plusHaut = Math.max(plusHaut, enVol);
          await new Promise((ok) => setTimeout(ok, 10));
          enVol -= 1;
          tirages.push('tire');
          return JSON.stringify({ mutations: tirages.length === 2 ? [upsert('T-1', 'op-1')] : [] });
        },
        pousser: async () => {},
        pousserLignes: async () => {},
      },
    });
    const premier = cycle.executer();
    await cycle.demander();
    await cycle.demander();
    await premier;
    await vi.waitFor(() => expect(tirages).toHaveLength(2));
    await vi.waitFor(async () => expect(await db.table(TABLE).get('T-1')).toBeDefined());
    expect(plusHaut).toBe(1);
  });

  it('ends quietly on an unreadable pull, keeping the waiting changes', async () => {
    const db = nouvelleBase();
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL_PAR_DEFAUT,
      invitationsEnMemoire: () => [],
      pont: { tirer: async () => 'pas du JSON', pousser: async () => {}, pousserLignes: async () => {} },
    });
    expect(await cycle.executer()).toBe('echec');
  });
});
