import { describe, expect, it } from 'vitest';
import type { DefinitionChamp } from './definition';
import { MODULES } from './definitions';
import { presentationChamp } from './presentation';

function champ(idModule: string, cle: string): DefinitionChamp {
  const module = MODULES.find((m) => m.id === idModule)!;
  return module.champs.find((c) => c.cle === cle)!;
}

// The fields whose label or hint is derived rather than copied from their definition.
const DERIVES: readonly (readonly [string, string, string, string])[] = [
  ['module1', 'observations', 'N° série', 'Notes facultatives'],
  ['module2', 'duree_estimee', 'Durée', 'Heures'],
  ['module4', 'observations', 'Configuration IP/Wi-Fi', 'Hors clair'],
  ['module2', 'observations', 'Inclus dans le forfait', 'Notes facultatives'],
  ['module3', 'observations', 'Compatibilité PC', 'Notes facultatives'],
  ['module5', 'observations', 'N° ticket IT', 'Notes facultatives'],
  ['module1', 'prix_unitaire', 'Prix unitaire (FCFA)', 'Chiffres uniquement (espaces auto)'],
  ['module1', 'montant_total', 'Total facture (FCFA)', 'Calcul automatique en temps réel'],
  ['module1', 'reste_a_payer', 'Solde à payer (FCFA)', 'Calcul automatique en temps réel'],
  ['module2', 'marge_unitaire', 'Marge nette', 'Calcul automatique en temps réel'],
  ['module3', 'valeur_stock', 'Valeur stock', 'Calcul automatique en temps réel'],
  ['module1', 'nom_client', 'Client / TPE', 'Renseigner : client / tpe'],
];

describe('presentationChamp for the five modules', () => {
  it.each(DERIVES)('%s %s is labelled %j with the hint %j', (idModule, cle, label, hint) => {
    const p = presentationChamp(champ(idModule, cle));
    expect(p.label).toBe(label);
    expect(p.hint).toBe(hint);
    expect(p.labelComplet).toBe(champ(idModule, cle).libelle);
    expect(p.tooltip).toBe(`${champ(idModule, cle).libelle} — ${hint}`);
  });

  const autres = MODULES.flatMap((m) =>
    m.champs
      .filter((c) => !DERIVES.some(([idModule, cle]) => idModule === m.id && cle === c.cle))
      .map((c) => [m.id, c.cle, c] as const),
  );

  it.each(autres)('%s %s keeps its libelle, with the currency when it is an amount', (_id, _cle, c) => {
    const attendu = c.type === 'montant' ? `${c.libelle} (FCFA)` : c.libelle;
    expect(presentationChamp(c).label).toBe(attendu);
  });

  it.each(autres.filter(([, , c]) => c.type === 'montant' || c.type === 'calcule'))(
    '%s %s ends in CDF with the CDF profile',
    (_id, _cle, c) => {
      expect(presentationChamp(c, 'CDF').label).toBe(`${c.libelle} (CDF)`);
    },
  );

  it.each([
    ['module1', 'prix_unitaire', 'Prix unitaire (CDF)'],
    ['module1', 'montant_total', 'Total facture (CDF)'],
    ['module1', 'reste_a_payer', 'Solde à payer (CDF)'],
    ['module5', 'montant_entree', 'Entrée caisse (CDF)'],
    ['module2', 'marge_unitaire', 'Marge nette'],
  ])('with CDF, %s %s is labelled %j', (idModule, cle, label) => {
    expect(presentationChamp(champ(idModule, cle), 'CDF').label).toBe(label);
  });

  // On phones, fields that may take half a row pair up in order; a field that may not breaks the pair.
  function demiLignes(idModule: string): string[] {
    const paires: string[] = [];
    let enAttente: string | null = null;
    for (const c of MODULES.find((m) => m.id === idModule)!.champs) {
      if (!presentationChamp(c).compatibleDemiColonne) enAttente = null;
      else if (enAttente === null) enAttente = c.cle;
      else {
        paires.push(`${enAttente}+${c.cle}`);
        enAttente = null;
      }
    }
    return paires;
  }

  it.each([
    ['module1', ['mode_paiement+statut']],
    ['module2', ['marge_unitaire+statut']],
    ['module3', ['stock_actuel+seuil_alerte', 'valeur_stock+statut']],
    ['module4', ['quartier_zone+parc_machines']],
    ['module5', ['numero_piece+date_operation']],
  ])('%s pairs %j on phones', (idModule, paires) => {
    expect(demiLignes(idModule)).toEqual(paires);
  });
});

describe('presentationChamp rules', () => {
  const base: DefinitionChamp = { cle: 'champ', libelle: 'Champ', type: 'texte' };

  it.each([
    [{ type: 'montant' }, 'Ex. 25 000'],
    [{ type: 'entier' }, 'Ex. 1'],
    [{ cle: 'telephone_contact' }, 'Ex. +242 06 612 34 56'],
    [{ cle: 'numero_whatsapp', type: 'textarea' }, 'Ex. +242 06 612 34 56'],
    [{ type: 'textarea' }, 'Précisions ou notes (facultatif)'],
    [{ libelle: 'Quartier / Site' }, 'Saisir quartier / site'],
    [{ libelle: 'Numéro de pièce (XAF)', type: 'select' }, 'Saisir n° pièce'],
  ] as const)('%j has the placeholder %j', (surcharge, placeholder) => {
    expect(presentationChamp({ ...base, ...surcharge }).placeholder).toBe(placeholder);
  });

  it('offers a Congolese (DRC) sample number with the CDF profile', () => {
    expect(presentationChamp({ ...base, cle: 'telephone' }, 'CDF').placeholder).toBe('Ex. +243 81 234 5678');
  });

  it.each([
    [{ type: 'select' }, 'Choisir une option'],
    [{ type: 'statut' }, 'Choisir une option'],
    [{ type: 'date', libelle: 'Date retour' }, 'Renseigner : date retour'],
    [{ libelle: 'Prix (XOF)', type: 'montant' }, 'Chiffres uniquement (espaces auto)'],
    [{ libelle: 'Frais (Auto)', type: 'calcule' }, 'Calcul automatique en temps réel'],
    [{ libelle: 'Poids ( kilos nets )' }, 'Kilos nets'],
    [{ libelle: 'Prix (en USD)', type: 'montant' }, 'En USD'],
    [{ libelle: 'Vide ()', type: 'textarea' }, 'Notes facultatives'],
  ] as const)('%j has the hint %j', (surcharge, hint) => {
    expect(presentationChamp({ ...base, ...surcharge }).hint).toBe(hint);
  });

  it.each([
    [{ cle: 'total_ht', type: 'calcule' }, 'Champ (FCFA)'],
    [{ cle: 'cout_pieces', type: 'calcule' }, 'Champ (FCFA)'],
    [{ cle: 'part_associe', type: 'calcule' }, 'Champ (FCFA)'],
    [{ cle: 'taux', type: 'calcule', libelle: 'Taux (XAF)' }, 'Taux (FCFA)'],
    [{ cle: 'taux', type: 'calcule', libelle: 'Taux en F CFA' }, 'Taux en F CFA (FCFA)'],
    [{ cle: 'montant_moyenne', type: 'calcule' }, 'Champ'],
    [{ cle: 'total_pct', type: 'calcule' }, 'Champ'],
    [{ cle: 'taux', type: 'calcule' }, 'Champ'],
    [{ cle: 'prix_indicatif', type: 'texte' }, 'Champ'],
    [{ cle: 'pourcentage', type: 'montant' }, 'Champ (FCFA)'],
  ] as const)('%j is labelled %j', (surcharge, label) => {
    expect(presentationChamp({ ...base, ...surcharge }).label).toBe(label);
  });

  it('drops currency groups from the base text and keeps other groups for the hint', () => {
    const p = presentationChamp({
      cle: 'acompte',
      libelle: '  Acompte ( f cfa ) versé (arrondi)  ',
      type: 'montant',
    });
    expect(p.label).toBe('Acompte versé (FCFA)');
    expect(p.labelComplet).toBe('Acompte ( f cfa ) versé (arrondi)');
    const q = presentationChamp({ cle: 'frais', libelle: 'Frais (xaf) (arrondi)', type: 'montant' });
    expect(q.label).toBe('Frais (FCFA)');
    expect(q.hint).toBe('Chiffres uniquement (espaces auto)');
  });

  it('uses the key when the label is empty', () => {
    const p = presentationChamp({ cle: 'reference', libelle: '   ', type: 'texte' });
    expect(p.labelComplet).toBe('reference');
    expect(p.label).toBe('Reference');
  });

  it('counts the required mark in the estimated width', () => {
    const libre = presentationChamp({ ...base, libelle: 'Seuil alerte', type: 'entier' });
    const requis = presentationChamp({ ...base, libelle: 'Seuil alerte', type: 'entier', obligatoire: true });
    expect(libre.largeurEmEstimee).toBe(5.6);
    expect(requis.largeurEmEstimee).toBe(6.48);
  });

  it.each([
    [{ type: 'texte', court: true, libelle: 'Code' }, true],
    [{ type: 'texte', libelle: 'Code' }, false],
    [{ type: 'textarea', libelle: 'Code' }, false],
    [{ type: 'select', libelle: 'Code', options: ['Espèces', 'Virement bancaire'] }, true],
    [{ type: 'select', libelle: 'Code', options: ['Une option bien trop longue'] }, false],
    [{ type: 'date', libelle: 'Date opération', obligatoire: true }, true],
    [{ type: 'date', libelle: 'Date restitution', obligatoire: true }, true],
    [{ type: 'date', libelle: 'Date dépôt / inter.', obligatoire: true }, false],
    [{ type: 'calcule', cle: 'solde', libelle: 'Solde' }, true],
  ] as const)('%j may take half a phone row: %s', (surcharge, attendu) => {
    expect(presentationChamp({ ...base, ...surcharge }).compatibleDemiColonne).toBe(attendu);
  });
});
