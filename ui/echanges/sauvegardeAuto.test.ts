import { describe, expect, it } from 'vitest';
import type { CommandesHote, NomCommande } from '../host/commandes';
import { lireEtatSauvegarde } from '../store/etatSauvegarde';
import { nouvelleBase } from '../store/outils-test';
import { activerSauvegardeAuto } from '../store/reglageSauvegardeAuto';
import {
  sauvegardeAuDemarrage,
  sauvegardeAvantFermeture,
  sauvegarderAutomatiquement,
  TAILLE_MORCEAU,
  type ContexteSauvegardeAuto,
} from './sauvegardeAuto';

const JOUR = 86_400_000;
const debut = new Date(2026, 2, 2, 8).getTime();

/** A host with one folder in memory, answering like the real commands. */
function hoteEnMemoire(fichiers = new Map<string, string>()) {
  const appels: string[] = [];
  let enCours = '';
  let panne: string | undefined;
  const invoquer = async <N extends NomCommande>(
    nom: N,
    args: CommandesHote[N]['args'],
  ): Promise<CommandesHote[N]['resultat']> => {
    appels.push(nom);
    await Promise.resolve();
    if (panne && nom !== 'fermeture_prete') throw new Error(panne);
    const a = args as Record<string, unknown>;
    const r = (() => {
      switch (nom) {
        case 'ecrire_sauvegarde': {
          enCours = (a.premier ? '' : enCours) + String(a.morceau);
          if (!a.dernier) return null;
          fichiers.set(String(a.nomFichier), enCours);
          return `/cle/${String(a.nomFichier)}`;
        }
        case 'lister_sauvegardes':
          return {
            chemin: '/cle',
            fichiers: [...fichiers.keys()].map((n) => ({ nom: n, octets: 1, modifie_ms: 0 })),
          };
        case 'supprimer_sauvegarde':
          fichiers.delete(String(a.nomFichier));
          return null;
        default:
          return null;
      }
    })();
    return r as CommandesHote[N]['resultat'];
  };
  return { fichiers, appels, invoquer, tomberEnPanne: (m: string) => (panne = m) };
}

async function contexte(texte = 'contenu') {
  const db = nouvelleBase();
  await activerSauvegardeAuto('phrase secrète', '/cle', db, 1000);
  const hote = hoteEnMemoire();
  let maintenant = debut;
  const ctx: ContexteSauvegardeAuto = {
    db,
    invoquer: hote.invoquer,
    maintenantMs: () => maintenant,
    construireFichier: async () => new TextEncoder().encode(texte),
  };
  return { db, hote, ctx, avancer: (ms: number) => (maintenant += ms) };
}

describe('automatic backup runs', () => {
  it('runs at the first start of each day only, writing a large file in pieces, and keeps the retention', async () => {
    const gros = 'x'.repeat(TAILLE_MORCEAU * 2 + 10);
    const { hote, ctx, avancer, db } = await contexte(gros);
    const premier = await sauvegardeAuDemarrage(ctx);
    expect(premier).toMatchObject({ ok: true, chemin: `/cle/atlx-sauvegarde-${debut}.tekvor.json` });
    expect(hote.appels.filter((a) => a === 'ecrire_sauvegarde')).toHaveLength(3);
    expect(hote.fichiers.get(`atlx-sauvegarde-${debut}.tekvor.json`)).toBe(gros);
    expect((await lireEtatSauvegarde(db)).derniereReussie).toBe(new Date(debut).toISOString());

    avancer(3_600_000);
    expect(await sauvegardeAuDemarrage(ctx)).toBeUndefined();
    expect(hote.fichiers.size).toBe(1);

    // Forty days of starts: seven days and four weeks stay.
    for (let j = 1; j <= 40; j++) {
      avancer(JOUR);
      expect(await sauvegardeAuDemarrage(ctx)).toMatchObject({ ok: true });
    }
    expect(hote.fichiers.size).toBeGreaterThanOrEqual(7);
    expect(hote.fichiers.size).toBeLessThanOrEqual(11);
  });

  it('notes a failure clearly and goes on; the next success clears it', async () => {
    const { hote, ctx, db, avancer } = await contexte();
    hote.tomberEnPanne(
      'Dossier de sauvegarde introuvable : /cle. Vérifiez que la clé USB ou le disque est branché.',
    );
    const r = await sauvegardeAuDemarrage(ctx);
    expect(r).toEqual({
      ok: false,
      message:
        'Échec de la sauvegarde automatique : Dossier de sauvegarde introuvable : /cle. Vérifiez que la clé USB ou le disque est branché.',
    });
    expect((await lireEtatSauvegarde(db)).dernierEchec?.message).toBe(r?.message);
    expect(hote.fichiers.size).toBe(0);

    hote.tomberEnPanne('');
    avancer(1000);
    expect(await sauvegarderAutomatiquement(ctx)).toMatchObject({ ok: true });
    expect((await lireEtatSauvegarde(db)).dernierEchec).toBeUndefined();
  });

  it('never runs twice at once, and answers the closing window once done, switched on or off', async () => {
    const { hote, ctx } = await contexte();
    const [a, b] = await Promise.all([sauvegarderAutomatiquement(ctx), sauvegardeAvantFermeture(ctx)]);
    expect(a).toMatchObject({ ok: true });
    expect(b).toBeUndefined();
    expect(hote.fichiers.size).toBe(1);
    expect(hote.appels.at(-1)).toBe('fermeture_prete');

    const eteint = { ...ctx, db: nouvelleBase() };
    hote.appels.length = 0;
    await sauvegardeAvantFermeture(eteint);
    expect(hote.appels).toEqual(['fermeture_prete']);
  });
});
