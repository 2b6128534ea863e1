import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { suivreChangements } from '../../store/changements';
import { ouvrirBase } from '../../store/db';
import { lireEntreesRecentes } from '../../store/journal';
import { enregistrerEnregistrement } from '../../store/records';
import { enregistrerGroupeWifi } from '../../team/collaborateur/groupeWifi';
import { creerReseau } from '../../team/collaborateur/reseau';
import { creerSessionCollaborateur } from '../../team/collaborateur/sessionCollaborateur';
import { stockageMemoire } from '../../store/stockage';
import { creerCyclePrincipal } from '../../team/principal/cycle';

const SERVEUR = process.env.TEKVOR_SERVEUR_EQUIPE_TESTS ?? '';

/** The team server process, driven line by line as the desktop host's commands drive it. */
function demarrerServeur() {
  const processus = spawn(SERVEUR, ['0'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lignes = createInterface({ input: processus.stdout });
  const attentes: ((ligne: string) => void)[] = [];
  lignes.on('line', (l) => attentes.shift()?.(l));
  const lire = () => new Promise<string>((ok) => attentes.push(ok));
  const commande = (texte: string) => {
    const reponse = lire();
    processus.stdin.write(`${texte}\n`);
    return reponse;
  };
  return { processus, premiere: lire(), commande };
}

describe('a group of three records from a phone, over the real team server', () => {
  let serveur: ReturnType<typeof demarrerServeur>;
  let port = 0;
  beforeAll(async () => {
    serveur = demarrerServeur();
    port = (JSON.parse(await serveur.premiere) as { port: number }).port;
  });
  afterAll(() => {
    serveur.processus.stdin.end();
  });

  it('is made whole on the server, pulled as one unit and applied once by the principal', async () => {
    // The principal: a ticket at version 2 and a draft to be removed, handed to the server.
    const db = ouvrirBase(`integration-${crypto.randomUUID()}`);
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'T-1', statut: 'En cours' }, 'proprio');
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'T-1', statut: 'Réparé' }, 'proprio');
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'T-9', statut: 'Brouillon' }, 'proprio');
    const cycle = creerCyclePrincipal({
      db,
      suivi: suivreChangements(db),
      profil: () => PROFIL_PAR_DEFAUT,
      invitationsEnMemoire: () => [],
      pont: {
        tirer: () => serveur.commande('tirer'),
        pousser: async (json) => {
          const compte = {
            id: 'c-grace',
            identifiant: 'grace',
            role: 'gestionnaire',
            actif: true,
            pin_hash_hex: 'p',
          };
          const copie = { ...JSON.parse(json), comptes: [compte] };
          expect(JSON.parse(await serveur.commande(`snapshot ${JSON.stringify(copie)}`))).toEqual({
            ok: true,
          });
        },
        pousserLignes: () => Promise.reject(new Error('copie complète attendue')),
      },
    });
    expect(await cycle.executer()).toBe('termine');

    // The phone signs in and pays the ticket: ticket, cash-book line and draft, in one action.
    const envoyes: Record<string, unknown>[] = [];
    const reseauReel = creerReseau((chemin, init) => fetch(`http://127.0.0.1:${port}${chemin}`, init));
    const reseau = {
      ...reseauReel,
      muter: (jeton: string, corps: Record<string, unknown>) => {
        envoyes.push(corps);
        return reseauReel.muter(jeton, corps);
      },
    };
    const connexion = await reseau.connexion({ identifiant: 'grace', pin_hash_hex: 'p' });
    expect(connexion.statut).toBe(200);
    const jeton = String(connexion.corps?.token);
    const sources = { nouvelUuid: () => crypto.randomUUID(), maintenant: () => new Date() };
    const session = creerSessionCollaborateur({
      reseau,
      session: stockageMemoire(),
      local: stockageMemoire(),
      ...sources,
      surConflit: () => {},
      surFin: () => {},
      surEtat: () => {},
    });
    session.ouvrir(jeton, connexion.corps?.compte as Record<string, unknown>, {});
    const resultat = await enregistrerGroupeWifi(
      session,
      [
        {
          type: 'upsert',
          table: 'interventions_it',
          record: { id: 'T-1', statut: 'Payé' },
          versionBase: 2,
        },
        { type: 'upsert', table: 'caisse_it', record: { id: 'C-1', montant: 15000 } },
        { type: 'delete', table: 'interventions_it', id: 'T-9' },
      ],
      sources,
    );
    expect(resultat).toMatchObject({ ok: true });
    // Sent again as if its answer had been lost: answered as a repeat.
    const repete = await reseauReel.muter(jeton, { ...envoyes[0], force: false });
    expect(repete.corps).toMatchObject({ ok: true, idempotent: true });

    const journalAvant = await db.journal.count();
    expect(await cycle.executer()).toBe('termine');
    expect(await db.table('interventions_it').get('T-1')).toMatchObject({
      statut: 'Payé',
      version_enregistrement: 3,
    });
    expect(await db.table('caisse_it').get('C-1')).toMatchObject({ montant: 15000 });
    expect(await db.table('interventions_it').get('T-9')).toBeUndefined();
    const entrees = await lireEntreesRecentes(db, 3);
    expect(entrees.every((e) => e.utilisateur === 'grace')).toBe(true);
    expect(await db.journal.count()).toBe(journalAvant + 3);

    // The next cycles find nothing more to apply.
    expect(await cycle.executer()).toBe('termine');
    expect(await cycle.executer()).toBe('termine');
    expect(await db.journal.count()).toBe(journalAvant + 3);
  });
});
