import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../store/stockage';
import { ecrireFile, lireFile } from './fileHorsLigne';
import type { Reponse, ReseauWifi } from './reseau';
import { resolutionWifi } from './resolution';
import { creerSessionCollaborateur } from './sessionCollaborateur';

const ok = (corps: Record<string, unknown>): Reponse => ({
  statut: 200,
  corps: { ok: true, ...corps },
  json: true,
});

function monter() {
  const envoyees: Record<string, unknown>[] = [];
  let instantanes = 0;
  const reseau = {
    snapshot: async () => {
      instantanes += 1;
      return ok({ compte: { identifiant: 'grace' }, structure: {}, tables: {} });
    },
    muter: async (_j: string, corps: Record<string, unknown>) => {
      envoyees.push(corps);
      return ok({ record: corps.record });
    },
  } as unknown as ReseauWifi;
  const local = stockageMemoire();
  const session = creerSessionCollaborateur({
    reseau,
    session: stockageMemoire(),
    local,
    maintenant: () => new Date('2026-12-14T10:00:00.000Z'),
    nouvelUuid: () => 'op-neuf',
    surConflit: () => {},
    surFin: () => {},
    surEtat: () => {},
  });
  session.ouvrir('jeton', { identifiant: 'grace' }, {});
  ecrireFile(local, [
    { op_uuid: 'a', type: 'upsert', table: 'interventions_it', record: { id: 'T-1' }, cree_le: '' },
    { op_uuid: 'b', type: 'upsert', table: 'interventions_it', record: { id: 'T-2' }, cree_le: '' },
    { op_uuid: 'c', type: 'delete', table: 'interventions_it', id: 'T-1', cree_le: '' },
  ]);
  const resoudre = resolutionWifi(
    session,
    local,
    () => 'op-neuf',
    () => new Date('2026-12-14T10:00:00.000Z'),
  );
  return { resoudre, envoyees, local, instantanes: () => instantanes };
}

const conflit = {
  table: 'interventions_it',
  id: 'T-1',
  local: { id: 'T-1', nom_client: 'Ma version', version_enregistrement: 4 },
  distant: { id: 'T-1', nom_client: 'Celle du maître', version_enregistrement: 5 },
  source: 'wifi' as const,
};

describe('a Wi-Fi conflict resolved on a collaborator device', () => {
  it('sends its own version again, forced over the server version, and drops the queued changes of that record', async () => {
    const { resoudre, envoyees, local } = monter();
    const r = await resoudre(conflit, 'local');
    expect(r.message).toBe('Conflit résolu sur T-1 (version locale conservée).');
    expect(envoyees).toHaveLength(1);
    expect(envoyees[0]).toMatchObject({
      type: 'upsert',
      op_uuid: 'op-neuf',
      base_version: 5,
      force: true,
      record: { nom_client: 'Ma version', version_enregistrement: 6 },
    });
    expect(lireFile(local).map((m) => m.op_uuid)).toEqual(['b']);
  });

  it("sends nothing when the server's version is taken, and reloads the data", async () => {
    const { resoudre, envoyees, instantanes } = monter();
    const avant = instantanes();
    const r = await resoudre(conflit, 'distant');
    expect(r.message).toBe('Conflit résolu sur T-1 (version distante appliquée).');
    expect(envoyees).toEqual([]);
    expect(instantanes()).toBe(avant + 1);
  });
});
