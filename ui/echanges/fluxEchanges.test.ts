import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { superposerProfil } from '../domain/profilStructure';
import { conflitsEnAttente, reporterConflits } from '../store/conflits';
import type { BaseTekvor } from '../store/db';
import { lireEntreesRecentes } from '../store/journal';
import { nouvelleBase } from '../store/outils-test';
import { enregistrerEnregistrement } from '../store/records';
import {
  type ContexteEchanges,
  type EnregistrerTexte,
  exporterPaquetSync,
  exporterSauvegarde,
  importerPaquetSync,
  restaurerSauvegarde,
} from './fluxEchanges';

const PROFIL = superposerProfil({ nomOrganisme: 'Atelier Mpila' });
const PHRASE = 'mangue verte';

function contexte(db: BaseTekvor, enregistrer?: EnregistrerTexte) {
  const fichiers: Array<{ nom: string; type: string; texte: string }> = [];
  const ctx: ContexteEchanges = {
    db,
    utilisateur: 'awa',
    enregistrer:
      enregistrer ??
      ((nom, type, texte) => {
        fichiers.push({ nom, type, texte });
        return Promise.resolve({ ok: true, chemin: nom, message: `Fichier « ${nom} » téléchargé.` });
      }),
    maintenantMs: () => 1796102742200,
  };
  return { ctx, fichiers };
}

/** A snapshot of what a failed restore must not change. */
async function etat(db: BaseTekvor) {
  return {
    interventions: await db.table('interventions_it').toArray(),
    journal: (await lireEntreesRecentes(db, 1000)).length,
    structure: await db.parametres.get('structure'),
  };
}

describe('backup flows', () => {
  let fichier = '';
  beforeAll(async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'i1', nom_client: 'Sauvegardé' }, 'awa');
    const { ctx, fichiers } = contexte(db);
    expect(await exporterSauvegarde(ctx, PROFIL, PHRASE)).toBe(
      'Sauvegarde chiffrée AES-256-GCM créée. Fichier « atlx-sauvegarde-1796102742200.tekvor.json » téléchargé.',
    );
    expect(fichiers[0]).toMatchObject({
      nom: 'atlx-sauvegarde-1796102742200.tekvor.json',
      type: 'application/json',
    });
    fichier = fichiers[0].texte;
  });

  it('shows only the save operation message when the save fails', async () => {
    const { ctx } = contexte(nouvelleBase(), () => Promise.resolve({ ok: false, message: 'Disque plein.' }));
    expect(await exporterSauvegarde(ctx, PROFIL, PHRASE)).toBe('Disque plein.');
  });

  it('raises the error’s own text when encryption refuses, and saves nothing', async () => {
    const enregistrer = vi.fn<EnregistrerTexte>();
    const { ctx } = contexte(nouvelleBase(), enregistrer);
    await expect(exporterSauvegarde(ctx, PROFIL, 'court')).rejects.toThrow(
      'La phrase de sauvegarde doit contenir au moins 6 caractères.',
    );
    expect(enregistrer).not.toHaveBeenCalled();
  });

  it('restores the file with its profile and reports the counts', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'local', nom_client: 'Local' }, 'awa');
    const r = await restaurerSauvegarde(contexte(db).ctx, fichier, PHRASE);
    expect(r.message).toBe('Sauvegarde restaurée : 5 module(s), 1 fiche(s).');
    expect(r.structure?.nomOrganisme).toBe('Atelier Mpila');
    expect((await db.table('interventions_it').toArray()).map((x) => x.id)).toEqual(['i1']);
  });

  it.each([
    ['a wrong passphrase', () => fichier, 'mangue mûre'],
    [
      'one changed number of donnees',
      () =>
        fichier.replace(
          /("donnees": \[\n\s+)(\d+)/,
          (_, a: string, n: string) => a + String((Number(n) + 1) % 256),
        ),
      PHRASE,
    ],
    ['a text that is not JSON', () => fichier.slice(0, 200), PHRASE],
    [
      'JSON without the envelope fields',
      () => JSON.stringify({ version: 1, algorithme: 'AES-256-GCM' }),
      PHRASE,
    ],
    ['an empty file', () => '', PHRASE],
  ])('refuses %s with the invalid-file message and changes nothing', async (_cas, texte, phrase) => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'local', nom_client: 'Local' }, 'awa');
    await db.parametres.put({ cle: 'structure', valeur: { nomOrganisme: 'Ici' } });
    const avant = await etat(db);
    await expect(restaurerSauvegarde(contexte(db).ctx, texte(), phrase)).rejects.toThrow(
      'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
    );
    expect(await etat(db)).toEqual(avant);
  });
});

describe('sync package flows', () => {
  afterEach(() => reporterConflits());

  it('exports under its name with the tombstone count, and imports it elsewhere', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'clients_parcs', { id: 'c1', nom_complet: 'Kintélé SA' }, 'awa');
    const { ctx, fichiers } = contexte(db);
    expect(await exporterPaquetSync(ctx, PROFIL)).toBe(
      'Paquet de synchronisation exporté (incluant 0 suppression(s)). Fichier « sync-atlx-1796102742200.json » téléchargé.',
    );
    expect(JSON.parse(fichiers[0].texte)).toMatchObject({
      appareil_emetteur: 'TEKVOR Atelix Pro — Atelier Mpila',
    });
    const autre = nouvelleBase();
    expect(await importerPaquetSync(contexte(autre).ctx, fichiers[0].texte)).toBe(
      'Synchronisation : 1 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
  });

  it('puts the conflicts of an import on the pending list', async () => {
    const db = nouvelleBase();
    await db.table('caisse_it').put({ id: 'k1', version_enregistrement: 2, montant: 1000 });
    const texte = JSON.stringify({
      tables: { caisse_it: [{ id: 'k1', version_enregistrement: 2, montant: 2000 }] },
    });
    expect(await importerPaquetSync(contexte(db).ctx, texte)).toMatch(/1 conflit\(s\) à arbitrer\.$/);
    expect(conflitsEnAttente().map((c) => [c.id, c.source])).toEqual([['k1', 'paquet']]);
  });

  it.each(['', 'pas du JSON {', '"texte"'])(
    'answers "Fichier de synchronisation invalide." to %j and changes nothing',
    async (texte) => {
      const db = nouvelleBase();
      await enregistrerEnregistrement(db, 'interventions_it', { id: 'i1' }, 'awa');
      const avant = await etat(db);
      expect(await importerPaquetSync(contexte(db).ctx, texte)).toBe('Fichier de synchronisation invalide.');
      expect(await etat(db)).toEqual(avant);
    },
  );

  it('imports the valid tables of a package holding one that is not a list', async () => {
    const db = nouvelleBase();
    const texte = JSON.stringify({
      tables: { interventions_it: 'x', caisse_it: [{ id: 'k', version_enregistrement: 1 }] },
    });
    expect(await importerPaquetSync(contexte(db).ctx, texte)).toBe(
      'Synchronisation : 1 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
  });
});
