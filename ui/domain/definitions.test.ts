import { describe, expect, it } from 'vitest';
import { appliquerCalculs, champStatut, type DefinitionModule } from './definition';
import { MODULES, trouverModule } from './definitions';

const calcule = (def: DefinitionModule, valeurs: Record<string, unknown>) => appliquerCalculs(def, valeurs);
const indicateurs = (def: DefinitionModule, enregistrements: Record<string, unknown>[]) =>
  def.indicateurs.map((i) => i.formule(enregistrements));

describe('module definitions', () => {
  it('lists module1 … module5 in order, each found by id', () => {
    expect(MODULES.map((m) => m.id)).toEqual(['module1', 'module2', 'module3', 'module4', 'module5']);
    for (const m of MODULES) expect(trouverModule(m.id)).toBe(m);
    expect(trouverModule('module6')).toBeUndefined();
  });

  it.each(MODULES.map((m) => [m.id, m] as const))('%s keeps the invariants of a definition', (_id, m) => {
    expect(m.champs.filter((c) => c.type === 'statut')).toHaveLength(1);
    expect(champStatut(m).cle).toBe('statut');
    expect(m.champs[0].auto?.type).toBe('code');
    expect(m.champs[0].cle).toBe(m.colonnes[0]);
    const cles = m.champs.map((c) => c.cle);
    expect(new Set(cles).size).toBe(cles.length);
    for (const col of m.colonnes) expect(cles).toContain(col);
    expect(cles).toContain(m.triDefaut.colonne);
    for (const c of m.champs) {
      if (c.type === 'select' || c.type === 'statut') expect(c.options?.length).toBeGreaterThan(0);
      if (c.type === 'calcule') expect(typeof c.calcule).toBe('function');
    }
    expect(m.documents).toHaveLength(1);
  });

  it('has 4, 3, 3, 2 and 3 indicators', () => {
    expect(MODULES.map((m) => m.indicateurs.length)).toEqual([4, 3, 3, 2, 3]);
  });

  it.each([
    { valeurs: { quantite: 3, prix_unitaire: 10000, montant_verse: 50000 }, total: 30000, reste: 0 },
    { valeurs: { quantite: '', prix_unitaire: 10000, montant_verse: 5000 }, total: 0, reste: 0 },
    { valeurs: { quantite: 2, prix_unitaire: 10000, montant_verse: 5000 }, total: 20000, reste: 15000 },
    { valeurs: { quantite: 'abc', prix_unitaire: 1 }, total: 0, reste: 0 },
  ])('computes ticket totals: $valeurs', ({ valeurs, total, reste }) => {
    const r = calcule(MODULES[0], valeurs);
    expect(r.montant_total).toBe(total);
    expect(r.reste_a_payer).toBe(reste);
  });

  it('computes margin and stock value from the record', () => {
    expect(calcule(MODULES[1], { cout_revient: 3500, prix_unitaire: 15000 }).marge_unitaire).toBe(11500);
    expect(calcule(MODULES[1], { cout_revient: 20000, prix_unitaire: 15000 }).marge_unitaire).toBe(-5000);
    expect(calcule(MODULES[2], { stock_actuel: 8, prix_unitaire: 28500 }).valeur_stock).toBe(228000);
  });

  it('leaves "Annulée" records out of sums but counts them in totals', () => {
    const m = MODULES[0];
    const records = [
      calcule(m, { quantite: 1, prix_unitaire: 1000, statut: 'Annulée' }),
      calcule(m, { quantite: 1, prix_unitaire: 500, statut: 'Diagnostic en cours' }),
    ];
    expect(indicateurs(m, records)).toEqual([500, 500, 1, 2]);
  });
});
