import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../store/stockage';
import { changementsDe, lireFile } from './fileHorsLigne';
import type { Reponse, ReseauWifi } from './reseau';
import { creerSessionCollaborateur, MESSAGE_HORS_LIGNE, type ConflitWifi } from './sessionCollaborateur';
import { libelleAppareil } from './appareil';
import { detecterMode } from './detection';

const json = (statut: number, corps: Record<string, unknown>): Reponse => ({ statut, corps, json: true });
const SANS_REPONSE: Reponse = { statut: null, corps: null, json: false };

/** A team server stand-in: `muter` answers from a script, `snapshot` from the current tables. */
function monter(reponsesMuter: ((corps: Record<string, unknown>) => Reponse)[] = []) {
  const envoyees: Record<string, unknown>[] = [];
  const serveur = {
    tables: { interventions_it: [{ id: 'A', numero_ticket: 'A' }] } as Record<string, unknown[]>,
    enLigne: true,
  };
  const reseau = {
    snapshot: async () =>
      serveur.enLigne
        ? json(200, {
            ok: true,
            compte: { identifiant: 'grace', role: 'operateur' },
            structure: {},
            tables: serveur.tables,
          })
        : SANS_REPONSE,
    muter: async (_j: string, corps: Record<string, unknown>) => {
      envoyees.push(corps);
      if (!serveur.enLigne) return SANS_REPONSE;
      return (reponsesMuter.shift() ?? (() => json(200, { ok: true, record: corps.record })))(corps);
    },
    deconnexion: async () => json(200, { ok: true }),
  } as unknown as ReseauWifi;
  const conflits: ConflitWifi[] = [];
  const fins: string[] = [];
  const local = stockageMemoire();
  let n = 0;
  const session = creerSessionCollaborateur({
    reseau,
    session: stockageMemoire(),
    local,
    maintenant: () => new Date('2026-12-14T10:00:00.000Z'),
    nouvelUuid: () => `op-${++n}`,
    surConflit: (c) => conflits.push(c),
    surFin: (m) => fins.push(m),
    surEtat: () => {},
  });
  session.ouvrir('jeton', { identifiant: 'grace' }, {});
  return { session, serveur, envoyees, conflits, fins, local };
}
const ticket = (id: string, op = `op-${id}`) => ({
  type: 'upsert' as const,
  table: 'interventions_it',
  record: { id, op_uuid: op, numero_ticket: id },
});

describe('a collaborator device', () => {
  it('queues changes while offline, shows them, and replays them in order when the link is back', async () => {
    const { session, serveur, envoyees, local } = monter([
      () => json(200, { ok: true }),
      () => json(403, { ok: false, erreur: 'Action refusée pour votre rôle.' }),
      () => json(200, { ok: true }),
    ]);
    serveur.enLigne = false;
    for (const id of ['B', 'C'])
      expect(await session.envoyerMutation(ticket(id))).toMatchObject({
        ok: true,
        horsLigne: true,
        message: MESSAGE_HORS_LIGNE,
      });
    expect(
      await session.envoyerMutation({ type: 'delete', table: 'interventions_it', id: 'A' }),
    ).toMatchObject({ horsLigne: true });
    expect(session.etat()).toMatchObject({ enLigne: false, enAttente: 3 });
    expect(session.etat().tables.interventions_it.map((r) => r.id)).toEqual(['C', 'B']);
    envoyees.length = 0;
    serveur.enLigne = true;
    await session.synchroniser();
    expect(envoyees.map((m) => (m.record ? (m.record as { id: string }).id : `-${m.id}`))).toEqual([
      'B',
      'C',
      '-A',
    ]);
    expect(lireFile(local)).toEqual([]);
    expect(session.etat()).toMatchObject({ enLigne: true, enAttente: 0 });
  });

  it('keeps the change that met a dropped link and those after it, in order', async () => {
    const { session, serveur, local } = monter([() => json(200, { ok: true }), () => SANS_REPONSE]);
    serveur.enLigne = false;
    for (const id of ['B', 'C', 'D']) await session.envoyerMutation(ticket(id));
    serveur.enLigne = true;
    await session.rejouer();
    expect(
      lireFile(local)
        .flatMap(changementsDe)
        .map((m) => m.record?.id),
    ).toEqual(['C', 'D']);
    expect(session.etat().enLigne).toBe(false);
  });

  it('queues one change per op_uuid, the latest at the end', async () => {
    const { session, serveur, local } = monter();
    serveur.enLigne = false;
    await session.envoyerMutation(ticket('B', 'op-x'));
    await session.envoyerMutation(ticket('C'));
    await session.envoyerMutation({
      ...ticket('B', 'op-x'),
      record: { id: 'B', op_uuid: 'op-x', numero_ticket: 'B2' },
    });
    expect(
      lireFile(local)
        .flatMap(changementsDe)
        .map((m) => m.record?.numero_ticket),
    ).toEqual(['C', 'B2']);
  });

  it('ends the session on a 401 during the replay and keeps the queue for the next sign-in', async () => {
    const { session, serveur, local, fins } = monter([
      () => json(401, { ok: false, erreur: 'Session expirée.' }),
    ]);
    serveur.enLigne = false;
    await session.envoyerMutation(ticket('B'));
    await session.envoyerMutation(ticket('C'));
    serveur.enLigne = true;
    await session.rejouer();
    expect(fins).toEqual(['Session expirée.']);
    expect(session.etat().jeton).toBeNull();
    expect(lireFile(local)).toHaveLength(2);
  });

  it('hands a 409 on an edit to the conflict list', async () => {
    const courant = { id: 'A', version_enregistrement: 5, numero_ticket: 'A' };
    const { session, conflits } = monter([
      () => json(409, { ok: false, erreur: 'Conflit', current: courant, revision: 9 }),
    ]);
    const r = await session.envoyerMutation({ ...ticket('A'), baseVersion: 3 });
    expect(r).toMatchObject({
      ok: false,
      conflit: true,
      message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
    });
    expect(conflits).toEqual([
      { table: 'interventions_it', id: 'A', local: ticket('A').record, distant: courant, source: 'wifi' },
    ]);
  });

  it.each([
    [403, {}, 'Action refusée pour votre rôle.'],
    [409, { erreur: 'Version dépassée.' }, 'Version dépassée.'],
    [400, {}, "Action refusée par l'appareil maître."],
  ])('reports a refusal %i', async (statut, corps, message) => {
    const { session } = monter([() => json(statut, { ok: false, ...corps })]);
    expect(await session.envoyerMutation({ type: 'delete', table: 'interventions_it', id: 'A' })).toEqual({
      ok: false,
      message,
    });
  });
});

describe('device label and start-up detection', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; SM-A145F)', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'Navigateur collaborateur'],
  ])('%s → %s', (ua, libelle) => expect(libelleAppareil(ua)).toBe(libelle));

  const info = (r: Reponse) => async () => r;
  const signes = { dansHote: false, chemin: '/', recherche: '', marqueServeur: false };
  it.each([
    ['the desktop window', { ...signes, dansHote: true, marqueServeur: true }, SANS_REPONSE, 'principal'],
    ['a plain page without signs', signes, json(200, { mode_principal: true }), 'principal'],
    [
      'a served page',
      { ...signes, marqueServeur: true },
      json(200, { mode_principal: true, structure_nom: 'Atelier Mpila' }),
      'collaborateur',
    ],
    ['a join link, server silent', { ...signes, chemin: '/rejoindre-equipe' }, SANS_REPONSE, 'collaborateur'],
    ['a marked page, server silent', { ...signes, marqueServeur: true }, SANS_REPONSE, 'principal'],
    [
      'an invite answered with HTML',
      { ...signes, recherche: '?invite=12' },
      { statut: 200, corps: null, json: false },
      'principal',
    ],
    ['an invite answered 404', { ...signes, recherche: '?invite=12' }, json(404, {}), 'collaborateur'],
  ] as const)('%s', async (_nom, s, r, mode) => {
    expect((await detecterMode(s, info(r))).mode).toBe(mode);
  });

  it('keeps the invite digits for the join screen, letters dropped', async () => {
    const d = await detecterMode(
      { ...signes, chemin: '/rejoindre-equipe', recherche: '?invite=%2048a21b59 ' },
      info(json(200, { mode_principal: true, structure_nom: 'Atelier Mpila' })),
    );
    expect(d).toEqual({ mode: 'collaborateur', codeInvitation: '482159', nomStructure: 'Atelier Mpila' });
  });
});

describe("a collaborator device's refresh", () => {
  it('sends the revision it holds and takes "unchanged" or the changed rows alone', async () => {
    const demandes: Array<number | undefined> = [];
    const reponses: Record<string, unknown>[] = [
      {
        revision: 5,
        tables: { interventions_it: [{ id: 'A', n: 1 }, { id: 'B' }], stocks_materiel: [{ id: 'S' }] },
      },
      { revision: 5, inchange: true },
      {
        revision: 7,
        depuis: 5,
        lignes: { interventions_it: [{ id: 'A', n: 2 }, { id: 'C' }] },
        supprimes: { interventions_it: ['B'] },
      },
      // Too far behind: the whole copy.
      { revision: 40, tables: { interventions_it: [{ id: 'Z' }] } },
    ];
    let etats = 0;
    const session = creerSessionCollaborateur({
      reseau: {
        snapshot: async (_j: string, depuis?: number) => {
          demandes.push(depuis);
          return json(200, {
            ok: true,
            compte: { identifiant: 'grace' },
            structure: {},
            ...reponses.shift(),
          });
        },
      } as unknown as ReseauWifi,
      session: stockageMemoire(),
      local: stockageMemoire(),
      maintenant: () => new Date('2026-12-14T10:00:00.000Z'),
      nouvelUuid: () => 'op',
      surConflit: () => {},
      surFin: () => {},
      surEtat: () => void (etats += 1),
    });
    session.ouvrir('jeton', { identifiant: 'grace' }, {});
    await session.rafraichir();
    const stocks = session.etat().tables.stocks_materiel;
    const avant = etats;
    await session.rafraichir();
    // Unchanged: nothing for the screens to read again.
    expect(etats).toBe(avant);
    await session.rafraichir();
    expect(session.etat().tables.interventions_it).toEqual([{ id: 'A', n: 2 }, { id: 'C' }]);
    expect(session.etat().tables.stocks_materiel).toBe(stocks);
    await session.rafraichir();
    expect(session.etat().tables).toEqual({ interventions_it: [{ id: 'Z' }] });
    expect(demandes).toEqual([undefined, 5, 5, 7]);
  });
});
