import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../store/stockage';
import {
  CLE_ALIGNEMENT,
  LIGNE_ENTETE,
  alignementEffectif,
  alignementParDefaut,
  chargerAlignement,
  definirCellule,
  definirColonne,
  definirDensite,
  enregistrerAlignement,
  nombreAjustements,
  normaliserAlignement,
  reglagesParDefaut,
  reinitialiserAlignement,
} from './alignement';

describe('normalising alignment settings', () => {
  it.each([
    ['a non-object', 'texte', reglagesParDefaut()],
    ['null', null, reglagesParDefaut()],
    ['an array', [1, 2], reglagesParDefaut()],
    [
      'an unknown density and maps that are not objects',
      { densiteGlobale: 'serre', colonnes: 'x', cellules: [] },
      reglagesParDefaut(),
    ],
    [
      'an override with an unknown h and a valid v, one with only an unknown pad',
      {
        densiteGlobale: 'confort',
        colonnes: { a: { h: 'justify', v: 'top' }, b: { pad: 'large' } },
        cellules: {},
      },
      { densiteGlobale: 'confort', colonnes: { a: { v: 'top' } }, cellules: {} },
    ],
    [
      'cell overrides kept with their valid fields only',
      { cellules: { 'x::a': { h: 'right', pad: 'compact', autre: 1 }, 'y::b': 'left' } },
      { densiteGlobale: 'normal', colonnes: {}, cellules: { 'x::a': { h: 'right', pad: 'compact' } } },
    ],
  ])('%s', (_cas, entree, attendu) => {
    expect(normaliserAlignement(entree)).toEqual(attendu);
  });
});

describe('alignment storage', () => {
  it('reads defaults without a record, from unreadable JSON and from a failing storage', () => {
    expect(chargerAlignement(stockageMemoire(), 'module1')).toEqual(reglagesParDefaut());
    expect(chargerAlignement(stockageMemoire({ [CLE_ALIGNEMENT]: '{pas du json' }), 'module1')).toEqual(
      reglagesParDefaut(),
    );
    const enPanne = {
      getItem: () => {
        throw new Error('refusé');
      },
      setItem: () => {
        throw new Error('plein');
      },
      removeItem: () => undefined,
    };
    expect(chargerAlignement(enPanne, 'module1')).toEqual(reglagesParDefaut());
    expect(enregistrerAlignement(enPanne, 'module1', { densiteGlobale: 'compact' }).densiteGlobale).toBe(
      'compact',
    );
  });

  it('saves one module normalised, keeps the others, and resets to the default record', () => {
    const s = stockageMemoire({
      [CLE_ALIGNEMENT]: JSON.stringify({
        module2: { densiteGlobale: 'confort', colonnes: {}, cellules: {} },
      }),
    });
    const ecrit = enregistrerAlignement(s, 'module1', {
      densiteGlobale: 'compact',
      colonnes: { prix: { h: 'milieu' } },
      cellules: { 'r1::prix': { h: 'left' } },
    });
    expect(ecrit).toEqual({
      densiteGlobale: 'compact',
      colonnes: {},
      cellules: { 'r1::prix': { h: 'left' } },
    });
    expect(chargerAlignement(s, 'module1')).toEqual(ecrit);
    expect(chargerAlignement(s, 'module2').densiteGlobale).toBe('confort');
    reinitialiserAlignement(s, 'module1');
    expect(chargerAlignement(s, 'module1')).toEqual(reglagesParDefaut());
    expect(chargerAlignement(s, 'module2').densiteGlobale).toBe('confort');
  });
});

describe('setting and counting overrides', () => {
  it('merges a partial override field by field and counts cells, columns and a non-normal density', () => {
    let r = reglagesParDefaut();
    expect(nombreAjustements(r)).toBe(0);
    r = definirDensite(r, 'confort');
    expect(nombreAjustements(r)).toBe(1);
    r = definirColonne(r, 'prix', { h: 'center' });
    r = definirColonne(r, 'prix', { v: 'bottom' });
    expect(r.colonnes.prix).toEqual({ h: 'center', v: 'bottom' });
    r = definirCellule(r, 'r1', 'prix', { pad: 'compact' });
    r = definirCellule(r, LIGNE_ENTETE, 'nom', { h: 'right' });
    expect(r.cellules['r1::prix']).toEqual({ pad: 'compact' });
    expect(nombreAjustements(r)).toBe(4);
    expect(nombreAjustements(definirDensite(r, 'normal'))).toBe(3);
  });
});

describe('effective alignment', () => {
  it('a column set right and one of its cells set left: header and other cells right, that cell left', () => {
    let r = definirColonne(reglagesParDefaut(), 'nom_client', { h: 'right' });
    r = definirCellule(r, 'r2', 'nom_client', { h: 'left' });
    expect(alignementEffectif(r, LIGNE_ENTETE, 'nom_client', 'texte').h).toBe('right');
    expect(alignementEffectif(r, 'r1', 'nom_client', 'texte').h).toBe('right');
    expect(alignementEffectif(r, 'r2', 'nom_client', 'texte').h).toBe('left');
  });

  it('takes v and pad from the cell, then the column, then middle and the table density', () => {
    let r = definirDensite(reglagesParDefaut(), 'compact');
    expect(alignementEffectif(r, 'r1', 'prix', 'montant')).toEqual({
      h: 'right',
      v: 'middle',
      pad: 'compact',
    });
    r = definirColonne(r, 'prix', { v: 'top', pad: 'confort' });
    r = definirCellule(r, 'r1', 'prix', { v: 'bottom' });
    expect(alignementEffectif(r, 'r1', 'prix', 'montant')).toEqual({
      h: 'right',
      v: 'bottom',
      pad: 'confort',
    });
    expect(alignementEffectif(r, 'r9', 'prix', 'montant')).toEqual({ h: 'right', v: 'top', pad: 'confort' });
  });

  it.each([
    ['valeur_stock', 'calcule', 'right'],
    ['stock_actuel', 'entier', 'right'],
    ['prix_vente', 'montant', 'right'],
    ['marge_unitaire', 'calcule', 'left'],
    ['numero_ticket', 'texte', 'center'],
    ['code_client', 'texte', 'center'],
    ['  Reference', 'texte', 'center'],
    ['date_depot', 'date', 'center'],
    ['etat_materiel', 'select', 'center'],
    ['statut', 'statut', 'center'],
    ['mode_paiement', 'select', 'left'],
    ['telephone', 'texte', 'left'],
    ['frais_deplacement', 'texte', 'right'],
    ['idx', 'texte', 'left'],
    ['id', 'texte', 'center'],
    ['id_client', 'texte', 'center'],
  ] as const)('default alignment of %s (%s) is %s', (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });
});
