import { describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { exemplesDuModule } from './exemples';

describe('example records', () => {
  it('gives each module three examples, with the expected indicators once computed', () => {
    const indicateurs = MODULES.map((m) => {
      const exemples = exemplesDuModule(m.id).map((e) => appliquerCalculs(m, e));
      expect(exemples).toHaveLength(3);
      return m.indicateurs.map((i) => i.formule(exemples));
    });
    expect(indicateurs).toEqual([
      [195000, 40000, 0, 3],
      [53500, 2, 3],
      [228000 + 25000 + 130000, 2, 3],
      [1, 3],
      [155000, 3, 3],
    ]);
  });

  it('has none for an unknown module', () => {
    expect(exemplesDuModule('module6')).toEqual([]);
  });
});
