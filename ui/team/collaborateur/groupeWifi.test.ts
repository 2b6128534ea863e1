import { describe, expect, it } from 'vitest';
import type { ChangementGroupe } from '../../domain/groupe';
import { stockageMemoire } from '../../store/stockage';
import { lireFile } from './fileHorsLigne';
import { enregistrerGroupeWifi } from './groupeWifi';
import type { Reponse, ReseauWifi } from './reseau';
import { resolutionWifi } from './resolution';
import { creerSessionCollaborateur, MESSAGE_CONFLIT_GROUPE, type ConflitWifi } from './sessionCollaborateur';

const json = (statut: number, corps: Record<string, unknown>): Reponse => ({ statut, corps, json: true });
const SANS_REPONSE: Reponse = { statut: null, corps: null, json: false };
const TICKET = { id: 'T-1', numero_ticket: 'T-1', statut: 'En cours', version_enregistrement: 2 };

/** A team server stand-in that makes a group all or none and answers a repeat as the real one. */
function monter() {
  const envoyees: Record<string, unknown>[] = [];
  const serveur = {
    tables: { interventions_it: [TICKET] } as Record<string, Record<string, unknown>[]>,
    enLigne: true,
    appliques: new Set<string>(),
  };
  const reseau = {
    snapshot: async () =>
      serveur.enLigne
        ? json(200, { ok: true, compte: { identifiant: 'grace' }, structure: {}, tables: serveur.tables })
        : SANS_REPONSE,
    muter: async (_j: string, corps: Record<string, unknown>) => {
      envoyees.push(corps);
      if (!serveur.enLigne) return SANS_REPONSE;
      const op = String(corps.op_uuid);
      if (serveur.appliques.has(op)) return json(200, { ok: true, idempotent: true });
      const items = corps.mutations as Record<string, unknown>[];
      for (const m of items) {
        const record = m.record as Record<string, unknown> | undefined;
        const stocke = record && serveur.tables[String(m.table)]?.find((r) => r.id === record.id);
        if (stocke && corps.force !== true && Number(m.base_version) < Number(stocke.version_enregistrement))
          return json(409, { ok: false, conflit: true, current: stocke, table: m.table, id: record.id });
      }
      serveur.appliques.add(op);
      return json(200, { ok: true, records: items.map((m) => m.record ?? null) });
    },
  } as unknown as ReseauWifi;
  const conflits: ConflitWifi[] = [];
  const local = stockageMemoire();
  let n = 0;
  const sources = { nouvelUuid: () => `op-${++n}`, maintenant: () => new Date('2026-12-14T10:00:00.000Z') };
  const session = creerSessionCollaborateur({
    reseau,
    session: stockageMemoire(),
    local,
    ...sources,
    surConflit: (c) => conflits.push(c),
    surFin: () => {},
    surEtat: () => {},
  });
  session.ouvrir('jeton', { identifiant: 'grace' }, {});
  const resoudre = resolutionWifi(session, local, sources.nouvelUuid, sources.maintenant);
  return { session, serveur, envoyees, conflits, local, sources, resoudre };
}

/** A payment from the ticket read at `version`: the ticket paid, a cash-book line, a draft removed. */
const paiement = (version: number): ChangementGroupe[] => [
  { type: 'upsert', table: 'interventions_it', record: { ...TICKET, statut: 'Payé' }, versionBase: version },
  { type: 'upsert', table: 'caisse_it', record: { montant: 15000 } },
  { type: 'delete', table: 'interventions_it', id: 'BROUILLON' },
];

describe("a collaborator device's action over several records", () => {
  it('goes as one grouped mutation, each record with a fresh op_uuid and its envelope', async () => {
    const { session, envoyees, sources } = monter();
    const r = await enregistrerGroupeWifi(session, paiement(2), sources);
    expect(r.ok).toBe(true);
    expect(envoyees).toHaveLength(1);
    const [groupe] = envoyees;
    const items = groupe.mutations as Record<string, unknown>[];
    expect(items.map((m) => [m.type, m.table, m.base_version])).toEqual([
      ['upsert', 'interventions_it', 2],
      ['upsert', 'caisse_it', undefined],
      ['delete', 'interventions_it', undefined],
    ]);
    const ops = [groupe.op_uuid, ...items.map((m) => m.op_uuid)];
    expect(new Set(ops).size).toBe(4);
    expect(items[0].record).toMatchObject({ op_uuid: items[0].op_uuid, version_enregistrement: 3 });
    expect((items[1].record as Record<string, unknown>).id).toEqual(expect.any(String));
    if (r.ok) expect(r.records.map((f) => f?.statut ?? f?.montant ?? null)).toEqual(['Payé', 15000, null]);
  });

  it('waits offline as one entry laid over the data, and is replayed once', async () => {
    const { session, serveur, envoyees, local, sources } = monter();
    serveur.enLigne = false;
    const r = await enregistrerGroupeWifi(session, paiement(2), sources);
    expect(r).toMatchObject({ ok: true, horsLigne: true });
    expect(lireFile(local)).toHaveLength(1);
    expect(session.etat().tables.interventions_it[0]).toMatchObject({ statut: 'Payé' });
    expect(session.etat().tables.caisse_it).toHaveLength(1);
    serveur.enLigne = true;
    await session.rejouer();
    await session.rejouer();
    expect(envoyees.slice(1)).toEqual([{ ...envoyees[0], force: false }]);
    expect(lireFile(local)).toEqual([]);
    expect(serveur.appliques.size).toBe(1);
  });

  it('names the stale record on a conflict, and its resolution never forces the action', async () => {
    const { session, envoyees, conflits, resoudre, sources } = monter();
    const r = await enregistrerGroupeWifi(session, paiement(1), sources);
    expect(r).toEqual({
      ok: false,
      message: MESSAGE_CONFLIT_GROUPE,
      conflit: { table: 'interventions_it', id: 'T-1' },
    });
    expect(conflits).toHaveLength(1);
    expect(conflits[0]).toMatchObject({ table: 'interventions_it', id: 'T-1', distant: TICKET });
    expect(conflits[0].local).toMatchObject({ statut: 'Payé' });

    // Either choice drops the whole action and says so: forcing it would lay the figures read
    // before the other change over the current ones.
    for (const choix of ['distant', 'local'] as const) {
      const r = await resoudre(conflits[0], choix);
      expect(r.message).toMatch(/l'action n'a pas été enregistrée/);
    }
    expect(envoyees).toHaveLength(1);
  });

  it('raises a conflict met while replaying a queued group, and drops the group from the queue', async () => {
    const { session, serveur, conflits, local, sources } = monter();
    serveur.enLigne = false;
    await enregistrerGroupeWifi(session, paiement(1), sources);
    const [enAttente] = lireFile(local);
    serveur.enLigne = true;
    await session.rejouer();
    expect(conflits.map((c) => [c.id, c.groupe?.op_uuid])).toEqual([['T-1', enAttente.op_uuid]]);
    expect(lireFile(local)).toEqual([]);
  });
});
