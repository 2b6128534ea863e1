// A merge made on a collaborator's phone: the tickets come from the phone's copy, and the whole
// merge leaves as ONE grouped mutation, which the team server applies whole or refuses whole.
import { describe, expect, it } from 'vitest';
import { changementsFusion } from '../../domain/liens/fusionClients';
import { creerDiffusion } from '../../donnees/diffusion';
import { stockageMemoire } from '../../store/stockage';
import { accesWifi } from './accesWifi';
import type { Reponse, ReseauWifi } from './reseau';
import { creerSessionCollaborateur } from './sessionCollaborateur';
import { lireTicketsClient } from '../../modules/liens/clients/useHistoriqueClient';

const json = (statut: number, corps: Record<string, unknown>): Reponse => ({ statut, corps, json: true });
const AWA = { id: 'c-1', nom_complet: 'Awa Diallo', version_enregistrement: 1 };
const DOUBLE = { id: 'c-2', nom_complet: 'Awa Dialo', version_enregistrement: 3 };
const TICKETS = [
  { id: 't-1', nom_client: 'Awa Dialo', client_id: 'c-2', version_enregistrement: 2 },
  { id: 't-2', nom_client: 'Awa Dialo', version_enregistrement: 1 },
  { id: 't-3', nom_client: 'Awa Diallo', client_id: 'c-1', version_enregistrement: 1 },
];

async function telephone(conflit: boolean) {
  const envois: Record<string, unknown>[] = [];
  const reseau = {
    snapshot: async () =>
      json(200, {
        ok: true,
        compte: { identifiant: 'grace' },
        structure: {},
        tables: { clients_parcs: [AWA, DOUBLE], interventions_it: TICKETS },
      }),
    muter: async (_jeton: string, corps: Record<string, unknown>) => {
      envois.push(corps);
      if (conflit)
        return json(409, {
          ok: false,
          conflit: true,
          current: TICKETS[0],
          table: 'interventions_it',
          id: 't-1',
        });
      return json(200, {
        ok: true,
        records: (corps.mutations as Record<string, unknown>[]).map((m) => m.record ?? null),
      });
    },
  } as unknown as ReseauWifi;
  let n = 0;
  const sources = { nouvelUuid: () => `op-${++n}`, maintenant: () => new Date('2026-12-15T09:00:00.000Z') };
  const session = creerSessionCollaborateur({
    reseau,
    session: stockageMemoire(),
    local: stockageMemoire(),
    ...sources,
    surConflit: () => {},
    surFin: () => {},
    surEtat: () => {},
  });
  session.ouvrir('jeton', { identifiant: 'grace' }, {});
  await session.rafraichir();
  return { acces: accesWifi(session, sources, creerDiffusion()), envois };
}

describe('merging two clients from a phone', () => {
  it('reads the tickets from the phone copy and sends the merge as one grouped mutation', async () => {
    const { acces, envois } = await telephone(false);
    const changements = changementsFusion(AWA, DOUBLE, await lireTicketsClient(acces, DOUBLE));
    expect((await acces.enregistrerGroupe(changements)).ok).toBe(true);
    expect(envois).toHaveLength(1);
    const mutations = envois[0].mutations as Array<Record<string, unknown>>;
    expect(
      mutations.map((m) => [m.type, m.table, (m.record as { id?: string } | undefined)?.id ?? m.id]),
    ).toEqual([
      ['upsert', 'clients_parcs', 'c-1'],
      ['upsert', 'interventions_it', 't-1'],
      ['upsert', 'interventions_it', 't-2'],
      ['delete', 'clients_parcs', 'c-2'],
    ]);
    expect(mutations[1]).toMatchObject({
      base_version: 2,
      record: { client_id: 'c-1', nom_client: 'Awa Diallo' },
    });
  });

  it('a refusal by the server is one refusal for the whole merge', async () => {
    const { acces, envois } = await telephone(true);
    const r = await acces.enregistrerGroupe(
      changementsFusion(AWA, DOUBLE, await lireTicketsClient(acces, DOUBLE)),
    );
    expect(r.ok).toBe(false);
    expect(envois).toHaveLength(1);
  });
});
