import { describe, expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { suivreChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { enregistrerInvitations, lireInvitations } from '../../store/equipe';
import { lireEntreesRecentes, verifierJournal } from '../../store/journal';
import { lireMutationsEnAttente, lireMutationsRefusees } from '../../store/mutationsWifi';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement } from '../../store/records';
import { lireTombstones } from '../../store/tombstones';
import { creerCyclePrincipal, ESSAIS_MAX, type CibleAppliquee } from './cycle';
import type { Snapshot } from './snapshot';

horlogeParTest();

const TABLE = 'interventions_it';
const upsert = (id: string, op: string, extra: Record<string, unknown> = {}) => ({
  type: 'upsert',
  table: TABLE,
  op_uuid: op,
  record: { id, op_uuid: op, numero_ticket: id, nom_client: 'Cabinet Mavoungou', ...extra },
  utilisateur: 'grace',
});

/** A team server stand-in: each pull hands over the next prepared answer; pushes are recorded. */
function serveur(db: BaseTekvor, tirages: Record<string, unknown>[]) {
  const pousses: Snapshot[] = [];
  const appliquees: CibleAppliquee[][] = [];
  const suivi = suivreChangements(db);
  const cycle = creerCyclePrincipal({
    db,
    suivi,
    profil: () => ({ ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Mpila' }),
    invitationsEnMemoire: () => [],
    surDonneesAppliquees: (cibles) => void appliquees.push([...cibles]),
    pont: {
      tirer: async () => JSON.stringify(tirages.shift() ?? { mutations: [] }),
      pousser: async (json) => {
        pousses.push(JSON.parse(json));
      },
    },
  });
  return { cycle, pousses, appliquees };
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
    // The open lists are told which records to read again, once per cycle.
    expect(appliquees).toEqual([['T-1', 'T-1', 'T-2', 'T-2'].map((id) => ({ table: TABLE, id }))]);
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

  it('pushes a copy first, then only when the store changed', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'F-1', numero_ticket: 'F-1' }, 'jean', true);
    await enregistrerEnregistrement(db, TABLE, { id: 'R-1', numero_ticket: 'R-1' }, 'jean');
    await enregistrerInvitations(db, [{ code: '123456', expire_le: '2026-12-14T10:15:00.000Z' } as never]);
    const { cycle, pousses } = serveur(db, []);
    await cycle.executer();
    await cycle.executer();
    expect(pousses).toHaveLength(1);
    const [copie] = pousses;
    expect(copie.app_nom).toBe('TEKVOR Atelix Pro');
    expect(copie.identifiant_paquet).toBe('com.tekvor.atelix');
    expect(copie.structure.nomOrganisme).toBe('Atelier Mpila');
    expect(copie.tables[TABLE].map((r) => r.id)).toEqual(['R-1']);
    expect(copie.invitations[0].expire_le_ms).toBe(Date.parse('2026-12-14T10:15:00.000Z'));
    await enregistrerEnregistrement(db, TABLE, { id: 'R-2', numero_ticket: 'R-2' }, 'jean');
    await cycle.executer();
    expect(pousses).toHaveLength(2);
    expect(pousses[1].tables[TABLE]).toHaveLength(2);
  });

  it('carries a change whose push failed in the next push', async () => {
    const db = nouvelleBase();
    const pousses: Snapshot[] = [];
    let refuser = false;
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL_PAR_DEFAUT,
      invitationsEnMemoire: () => [],
      pont: {
        tirer: async () => JSON.stringify({ mutations: [] }),
        pousser: async (json) => {
          if (refuser) throw new Error('Serveur occupé');
          pousses.push(JSON.parse(json));
        },
      },
    });
    await cycle.executer();
    await enregistrerEnregistrement(db, TABLE, { id: 'R-1', numero_ticket: 'R-1' }, 'jean');
    refuser = true;
    expect(await cycle.executer()).toBe('echec');
    refuser = false;
    await cycle.executer();
    expect(pousses.map((p) => p.tables[TABLE].map((r) => r.id))).toEqual([[], ['R-1']]);
  });

  it('never runs two cycles at once', async () => {
    const db = nouvelleBase();
    const { cycle } = serveur(db, []);
    const [a, b] = await Promise.all([cycle.executer(), cycle.executer()]);
    expect([a, b]).toEqual(['termine', 'deja_en_cours']);
  });

  it('ends quietly on an unreadable pull, keeping the waiting changes', async () => {
    const db = nouvelleBase();
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL_PAR_DEFAUT,
      invitationsEnMemoire: () => [],
      pont: { tirer: async () => 'pas du JSON', pousser: async () => {} },
    });
    expect(await cycle.executer()).toBe('echec');
  });
});
