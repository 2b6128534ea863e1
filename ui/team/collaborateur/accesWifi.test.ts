// On a phone, the records a list filter selects come from its copy of the principal's records
// with the very rule the PC's indexes answer, so both devices count the same home screen.
import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../../domain/definition';
import type { FiltreListe } from '../../domain/tableauDeBord/filtres';
import { creerDiffusion } from '../../donnees/diffusion';
import { accesLocal } from '../../donnees/local';
import { tableParNom } from '../../store/db';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { stockageMemoire } from '../../store/stockage';
import { accesWifi } from './accesWifi';
import type { Reponse, ReseauWifi } from './reseau';
import { creerSessionCollaborateur } from './sessionCollaborateur';

horlogeParTest();

const TICKETS: Enregistrement[] = [
  { id: 't-1', statut: 'Diagnostic en cours', reste_a_payer: 0 },
  { id: 't-2', statut: 'Restitué & Soldé (Garanti)', reste_a_payer: '4500' },
  { id: 't-3', statut: 'Diagnostic en cours ', reste_a_payer: -2 },
  { id: 't-4', statut: 'Diagnostic en cours', reste_a_payer: 100, est_formation: true },
];

async function telephone() {
  const reponse = (corps: Record<string, unknown>): Reponse => ({ statut: 200, corps, json: true });
  const reseau = {
    snapshot: async () =>
      reponse({
        ok: true,
        compte: { identifiant: 'grace' },
        structure: {},
        tables: { interventions_it: TICKETS },
      }),
  } as unknown as ReseauWifi;
  const sources = { nouvelUuid: () => 'op-1', maintenant: () => new Date('2026-12-15T09:00:00.000Z') };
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
  return accesWifi(session, sources, creerDiffusion());
}

describe("a phone's records selected by a list filter", () => {
  it.each<[FiltreListe, string[]]>([
    [{ type: 'statut', statut: 'Diagnostic en cours' }, ['t-1']],
    [{ type: 'soldeDu' }, ['t-2']],
  ])('%o: the same records as the PC reads by index', async (filtre, attendus) => {
    const db = nouvelleBase();
    await tableParNom(db, 'interventions_it').bulkPut(TICKETS);
    const pc = accesLocal(db, { utilisateur: 'proprio', formation: false });
    const ids = (lus: Enregistrement[]) => lus.map((e) => e.id).sort();
    const surTelephone = await (await telephone()).lireFiltres!('interventions_it', [filtre]);
    expect(ids(surTelephone)).toEqual(attendus);
    expect(ids(await pc.lireFiltres!('interventions_it', [filtre]))).toEqual(attendus);
    db.close();
  });
});
