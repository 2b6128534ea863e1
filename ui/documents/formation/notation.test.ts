import { describe, expect, it } from 'vitest';
import type { DefinitionModule } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import { apprenantDuCompte, referenceCertificat, referenceDiplome } from '../../domain/formation';
import type { BaseTekvor } from '../../store/db';
import { lireResultatsFormation } from '../../store/formation';
import { reglerSources } from '../../store/horloge';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { MESSAGE_REPONSES_INCOMPLETES, noterEvaluation } from './notation';
import { questionsModule, type Reponses } from './questions';

const MODULE2 = MODULES[1];

/** Answers with the first `bonnes` questions right and the others wrong. */
function reponses(def: DefinitionModule, bonnes: number): Reponses {
  return Object.fromEntries(
    questionsModule(def).map((q, i) => [q.id, i < bonnes ? q.bonne : (q.bonne + 1) % 3]),
  );
}

async function resultat(db: BaseTekvor, apprenant: string, moduleId = MODULE2.id) {
  return (await lireResultatsFormation(db, apprenant))[moduleId];
}

describe('marking an evaluation', () => {
  horlogeParTest('2026-12-14T10:00:00.000Z', 0);

  it.each([
    [0, 0, false],
    [1, 4, false],
    [2, 8, false],
    [3, 12, false],
    [4, 16, true],
    [5, 20, true],
  ])('%i right answers give %i/20 (passed: %s)', async (bonnes, note, reussi) => {
    const db = nouvelleBase();
    const issue = await noterEvaluation(db, 'Awa Mbemba', MODULE2, reponses(MODULE2, bonnes));
    expect(issue.message).toBe(
      reussi
        ? `Évaluation réussie pour « ${MODULE2.nom} » : ${note}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
        : `Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`,
    );
    expect(await resultat(db, 'Awa Mbemba')).toMatchObject({
      id: 'Awa Mbemba::module2',
      apprenant_id: 'Awa Mbemba',
      module_id: 'module2',
      note,
      etat: reussi ? 'reussi' : 'en_cours',
    });
  });

  it('keeps the reference of the first evaluation and dates the first success on its own day', async () => {
    const db = nouvelleBase();
    await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 3));
    const premier = await resultat(db, 'Awa');
    expect(premier.reference).toMatch(/^CERT-ATLX-MODULE2-\d{4}$/);
    expect(premier.date_reussite).toBeUndefined();
    expect(premier.date_delivrance).toBeUndefined();

    reglerSources({ maintenant: () => new Date('2026-12-16T15:30:00.123Z') });
    await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 5));
    expect(await resultat(db, 'Awa')).toMatchObject({
      note: 20,
      etat: 'reussi',
      reference: premier.reference,
      date_reussite: '16/12/2026',
      date_delivrance: '16/12/2026',
    });

    // A later success changes neither the dates nor the reference.
    reglerSources({ maintenant: () => new Date('2026-12-20T09:00:00.000Z') });
    await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 4));
    expect(await resultat(db, 'Awa')).toMatchObject({
      note: 20,
      reference: premier.reference,
      date_reussite: '16/12/2026',
    });
  });

  it('reports a lower attempt as failed but keeps the best mark, so the module stays passed', async () => {
    const db = nouvelleBase();
    await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 4));
    const avant = await resultat(db, 'Awa');
    const issue = await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 2));
    expect(issue.message).toBe(
      'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    );
    expect(await resultat(db, 'Awa')).toEqual(avant);
    expect(avant).toMatchObject({ note: 16, etat: 'reussi', date_reussite: '14/12/2026' });
  });

  it.each([
    ['no answer', {}],
    ['four answers', { q1: 0, q2: 1, q3: 1, q4: 0 }],
    ['an answer outside the options', { q1: 0, q2: 1, q3: 1, q4: 0, q5: 3 }],
  ])('stores nothing and asks for every answer with %s', async (_cas, r) => {
    const db = nouvelleBase();
    const issue = await noterEvaluation(db, 'Awa', MODULE2, r);
    expect(issue).toEqual({ note: false, message: MESSAGE_REPONSES_INCOMPLETES });
    expect(MESSAGE_REPONSES_INCOMPLETES).toBe(
      "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
    );
    expect(await db.formation.count()).toBe(0);
  });

  it('shares results between two accounts with the same full name, and keeps other names apart', async () => {
    const db = nouvelleBase();
    const bureau = { identifiant: 'awa', nom_complet: 'Awa Mbemba' };
    const telephone = { identifiant: 'awa.mobile', nom_complet: 'Awa Mbemba ' };
    const autre = { identifiant: 'awa2', nom_complet: 'Awa Mbemba Junior' };
    await noterEvaluation(db, apprenantDuCompte(bureau), MODULE2, reponses(MODULE2, 4));
    expect((await resultat(db, apprenantDuCompte(telephone)))?.note).toBe(16);
    await noterEvaluation(db, apprenantDuCompte(telephone), MODULE2, reponses(MODULE2, 5));
    expect(await db.formation.count()).toBe(1);
    expect((await resultat(db, apprenantDuCompte(bureau)))?.note).toBe(20);
    expect(await resultat(db, apprenantDuCompte(autre))).toBeUndefined();
    // Without a full name an account keeps its results to itself.
    expect(apprenantDuCompte({ identifiant: 'kevin', nom_complet: ' ' })).toBe('kevin');
  });

  it('answers with a message and throws nothing when the store fails', async () => {
    const db = nouvelleBase();
    db.close({ disableAutoOpen: true });
    const issue = await noterEvaluation(db, 'Awa', MODULE2, reponses(MODULE2, 5));
    expect(issue.note).toBe(false);
    expect(issue.message).toMatch(/^Impossible d'enregistrer le résultat : /);
  });
});

describe('references', () => {
  it.each([
    ['module2', 1_734_170_000_427, 'CERT-ATLX-MODULE2-0427'],
    ['module5', 1_734_170_012_345, 'CERT-ATLX-MODULE5-2345'],
  ])('certificate of %s at %i ms is %s', (moduleId, ms, attendu) => {
    expect(referenceCertificat(moduleId, ms)).toBe(attendu);
  });

  it('builds diploma references from the last four digits of the time', () => {
    expect(referenceDiplome(1_734_170_000_007)).toBe('DIPL-ATLX-0007');
    expect(referenceDiplome(Date.now())).toMatch(/^DIPL-ATLX-\d{4}$/);
  });
});
