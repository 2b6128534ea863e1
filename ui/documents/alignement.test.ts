import { describe, expect, it } from 'vitest';
import type { DefinitionChamp } from '../domain/definition';
import { MODULES } from '../domain/definitions';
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
    enregistrerAlignement(s, 'module1', reglagesParDefaut());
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

const NOM_CLIENT: DefinitionChamp = { cle: 'nom_client', libelle: 'Client', type: 'texte' };
const PRIX: DefinitionChamp = { cle: 'prix', libelle: 'Prix', type: 'montant' };

describe('effective alignment', () => {
  it('a column set right and one of its cells set left: header and other cells right, that cell left', () => {
    let r = definirColonne(reglagesParDefaut(), 'nom_client', { h: 'right' });
    r = definirCellule(r, 'r2', 'nom_client', { h: 'left' });
    expect(alignementEffectif(r, LIGNE_ENTETE, 'nom_client', NOM_CLIENT).h).toBe('right');
    expect(alignementEffectif(r, 'r1', 'nom_client', NOM_CLIENT).h).toBe('right');
    expect(alignementEffectif(r, 'r2', 'nom_client', NOM_CLIENT).h).toBe('left');
  });

  it('takes v and pad from the cell, then the column, then middle and the table density', () => {
    let r = definirDensite(reglagesParDefaut(), 'compact');
    expect(alignementEffectif(r, 'r1', 'prix', PRIX)).toEqual({
      h: 'right',
      v: 'middle',
      pad: 'compact',
    });
    r = definirColonne(r, 'prix', { v: 'top', pad: 'confort' });
    r = definirCellule(r, 'r1', 'prix', { v: 'bottom' });
    expect(alignementEffectif(r, 'r1', 'prix', PRIX)).toEqual({
      h: 'right',
      v: 'bottom',
      pad: 'confort',
    });
    expect(alignementEffectif(r, 'r9', 'prix', PRIX)).toEqual({ h: 'right', v: 'top', pad: 'confort' });
  });

  // What the five modules' lists and documents showed before the alignment followed the
  // definitions' field facts: read from the build that kept its own lists of keys.
  const AVANT: Readonly<Record<string, Readonly<Record<string, string>>>> = {
    module1: {
      numero_ticket: 'center',
      date_depot: 'center',
      date_restitution: 'center',
      nom_client: 'left',
      type_intervention: 'left',
      materiel_modele: 'left',
      quantite: 'right',
      prix_unitaire: 'right',
      montant_total: 'right',
      montant_verse: 'right',
      reste_a_payer: 'right',
      mode_paiement: 'left',
      statut: 'center',
      observations: 'left',
    },
    module2: {
      code_service: 'center',
      designation: 'left',
      domaine_it: 'left',
      duree_estimee: 'right',
      cout_revient: 'right',
      prix_unitaire: 'right',
      marge_unitaire: 'left',
      statut: 'center',
      observations: 'left',
    },
    module3: {
      code_article: 'center',
      designation: 'left',
      categorie: 'left',
      stock_actuel: 'right',
      seuil_alerte: 'right',
      prix_unitaire: 'right',
      valeur_stock: 'right',
      statut: 'center',
      observations: 'left',
    },
    module4: {
      code_client: 'center',
      nom_complet: 'left',
      type_client: 'left',
      telephone: 'left',
      quartier_zone: 'left',
      parc_machines: 'left',
      statut: 'center',
      observations: 'left',
    },
    module5: {
      numero_piece: 'center',
      date_operation: 'center',
      type_operation: 'left',
      libelle_operation: 'left',
      mode_paiement: 'left',
      montant_entree: 'right',
      montant_sortie: 'right',
      statut: 'center',
      observations: 'left',
    },
  };

  it.each(MODULES.flatMap((m) => m.champs.map((champ) => ({ module: m.id, cle: champ.cle, champ }))))(
    'keeps the alignment of $module $cle',
    ({ module, cle, champ }) => {
      expect(AVANT[module]?.[cle], 'a field of the five modules missing from the table').toBeDefined();
      expect(alignementParDefaut(cle, champ)).toBe(AVANT[module][cle]);
    },
  );

  it('covers no field the definitions no longer have', () => {
    const champs = MODULES.flatMap((m) => m.champs.map((c) => `${m.id}.${c.cle}`));
    expect(Object.entries(AVANT).flatMap(([m, cles]) => Object.keys(cles).map((c) => `${m}.${c}`))).toEqual(
      champs,
    );
  });

  it.each([
    ['montant_remise', 'right'],
    ['total_general', 'right'],
    ['code_parc', 'center'],
    ['  Reference', 'center'],
    ['numero', 'center'],
    ['numeroteur', 'left'],
    ['remarque', 'left'],
  ])('reads the stored layout key %s, which no definition has, as %s', (cle, attendu) => {
    expect(alignementParDefaut(cle, undefined)).toBe(attendu);
  });
});
