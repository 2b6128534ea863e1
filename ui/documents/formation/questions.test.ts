import { describe, expect, it } from 'vitest';
import type { DefinitionModule } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import { questionsModule } from './questions';

const base = MODULES[0];
const avecChamps = (champs: DefinitionModule['champs'], documents = base.documents): DefinitionModule => ({
  ...base,
  champs,
  documents,
});

describe('questions of a module', () => {
  it('asks five fixed questions about the module, right answers in fixed places', () => {
    const q = questionsModule(base);
    expect(q.map((x) => [x.id, x.bonne])).toEqual([
      ['q1', 0],
      ['q2', 1],
      ['q3', 1],
      ['q4', 0],
      ['q5', 1],
    ]);
    expect(q[0].enonce).toBe(`Quel objet métier principal gère le module « ${base.nom} » ?`);
    expect(q[0].options[0]).toBe('Ticket IT');
    expect(q[2].options[1]).toBe(base.documents[0].nom);
    const obligatoire = base.champs.find((c) => c.obligatoire);
    expect(q[1].options[1]).toBe(obligatoire?.libelle);
  });

  it.each([
    [
      'the first mandatory field',
      [
        { cle: 'a', libelle: 'Libre', type: 'texte' },
        { cle: 'b', libelle: 'Exigé', type: 'texte', obligatoire: true },
      ],
      'Exigé',
    ],
    ['the first field when none is mandatory', [{ cle: 'a', libelle: 'Libre', type: 'texte' }], 'Libre'],
    ['"Référence" without fields', [], 'Référence'],
  ] as const)('takes %s as the right field of q2', (_cas, champs, attendu) => {
    expect(questionsModule(avecChamps(champs as DefinitionModule['champs']))[1].options[1]).toBe(attendu);
  });

  it('names a default document when the module has none', () => {
    expect(questionsModule(avecChamps(base.champs, []))[2].options[1]).toBe(`Document ${base.nom} A4`);
  });
});
