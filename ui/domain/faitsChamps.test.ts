import { describe, expect, it } from 'vitest';
import type { DefinitionChamp } from './definition';
import { MODULES } from './definitions';
import {
  estCleTelephone,
  estMonnaieFormulaire,
  estMontantListe,
  estMontantTelephone,
  largeurChamp,
} from './faitsChamps';

const champ = (c: Partial<DefinitionChamp>): DefinitionChamp => ({
  cle: 'x',
  libelle: 'X',
  type: 'texte',
  ...c,
});

describe('money, by the place that shows it', () => {
  const duModule = (cle: string) => MODULES.flatMap((m) => m.champs).find((c) => c.cle === cle)!;

  // Form label, desktop list and record view, phone list.
  it.each([
    ['montant_total', [true, true, true]],
    ['reste_a_payer', [true, true, false]],
    ['valeur_stock', [false, true, false]],
    ['marge_unitaire', [false, false, false]],
    ['prix_unitaire', [true, true, true]],
    ['quantite', [false, false, false]],
  ])('%s of the five modules is money in the form, the list, the phone list: %j', (cle, attendu) => {
    const c = duModule(cle);
    expect([estMonnaieFormulaire(c), estMontantListe(c), estMontantTelephone(c)]).toEqual(attendu);
  });

  it.each([
    [champ({ cle: 'Total_HT', type: 'calcule' }), [true, false, true]],
    [champ({ cle: 'recette_jour', type: 'calcule' }), [false, true, false]],
    [champ({ cle: 'montant_verse_pct', type: 'calcule' }), [false, true, false]],
    [champ({ cle: 'total_pourcent', type: 'calcule' }), [false, true, true]],
    [champ({ cle: 'taux', type: 'calcule', libelle: 'Taux (XAF)' }), [true, false, false]],
    [champ({ cle: 'montant_libre', type: 'texte' }), [false, false, false]],
  ])('%j is money in the form, the list, the phone list: %j', (c, attendu) => {
    expect([estMonnaieFormulaire(c), estMontantListe(c), estMontantTelephone(c)]).toEqual(attendu);
  });
});

describe('telephone keys', () => {
  it.each([
    ['telephone', true],
    ['TEL_fixe', true],
    ['numero_whatsapp', true],
    ['hotel', true],
    ['quartier_zone', false],
  ])('%s is telephone-like: %s', (cle, attendu) => {
    expect(estCleTelephone(cle)).toBe(attendu);
  });
});

describe('width of a field in the form', () => {
  it.each([
    [champ({ cle: 'commentaire_long' }), 'pleine_largeur'],
    [champ({ cle: 'nb_postes', type: 'entier' }), 'compact'],
    [champ({ cle: 'annee_achat', type: 'entier' }), 'genereux'],
    [champ({ cle: 'x', libelle: 'Âge ou age du client' }), 'compact'],
    [champ({ cle: 'x', libelle: 'Stockage' }), 'genereux'],
    [champ({ cle: 'ref_commande' }), 'modere'],
    [champ({ cle: 'ville_livraison', type: 'select', options: ['A'] }), 'modere'],
    [champ({ cle: 'fournisseur', type: 'select', options: ['A'] }), 'genereux'],
    [champ({ cle: 'adresse_site' }), 'genereux'],
    [champ({ cle: 'x', libelle: 'Nom complet du gérant' }), 'etendu'],
    [champ({ cle: 'x', libelle: 'Ville' }), 'modere'],
    [champ({ cle: 'x', court: true }), 'modere'],
  ])('profile of %j is %s', (c, profil) => {
    expect(largeurChamp(c).profil).toBe(profil);
  });
});
