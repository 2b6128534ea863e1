import { describe, expect, it } from 'vitest';
import { estimerLargeurLibelle, raccourcirLibelle } from './libelles';

describe('estimerLargeurLibelle', () => {
  it.each([
    ['', 0],
    ['M', 0.92],
    ['W@#%', 3.68],
    ['A', 0.68],
    ['É', 0.68],
    ['Ü', 0.68],
    ['m', 0.78],
    ['w', 0.78],
    ["il1!.,;:'’|()[] ", 0.32 * 16],
    ['frtj-/', 2.52],
    ['a', 0.56],
    ['é', 0.56],
    ['°', 0.56],
    ['*', 0.56],
    ['Date opération *', 7.94],
    ['Prix unitaire (FCFA) *', 10.58],
  ])('%j is %f em', (texte, largeur) => {
    expect(estimerLargeurLibelle(texte)).toBeCloseTo(largeur, 10);
  });

  it('rounds to two decimals without binary noise', () => {
    expect(String(estimerLargeurLibelle('il1!.,;:'))).toBe('2.56');
  });
});

describe('raccourcirLibelle — the rewrites', () => {
  it.each([
    // 1–2: parenthesised groups and the spaces before them
    ['Prix (FCFA)', 'Prix'],
    ['Prix  (en F CFA) net', 'Prix net'],
    ['Durée (heures)', 'Durée'],
    ['Poids (kg) brut (net)', 'Poids brut'],
    // 3–7: numbers
    ["Numéro d'ordre", 'N° ordre'],
    ['Numero d’ordre', 'N° ordre'],
    ['Numéro de la facture', 'N° facture'],
    ['Numéro du bon', 'N° bon'],
    ['Numéro de pièce', 'N° pièce'],
    ['Numéro   série', 'N° série'],
    ['NUMÉRO client', 'N° client'],
    // 8–10: dates
    ["Date d'expiration de l'assurance", 'Fin assurance'],
    ['Date d’expiration de la carte', 'Fin carte'],
    ["Date d'expiration du contrat", 'Fin contrat'],
    ["Date d'expiration garantie", 'Fin garantie'],
    ['Date de mise en service', 'Date service'],
    ['Date prévue de livraison', 'Date livraison'],
    ['Date prevue de retour', 'Date retour'],
    // 11–15: amounts
    ['Montant total facture', 'Total facture'],
    ['Montant restant à payer', 'Reste à payer'],
    ['Montant restant a payer', 'Reste à payer'],
    ['Montant du loyer', 'Loyer'],
    ['Montant de la caution', 'Caution'],
    ['Montant des frais', 'Frais'],
    // 16–18: quantities and counts
    ['Quantité totale livrée', 'Qté livrée'],
    ['Nombre total de postes', 'Nb postes'],
    ['Nombre de postes', 'Nb postes'],
    // 19: references
    ['Référence du dossier', 'Réf. dossier'],
    ['Reference de la commande', 'Réf. commande'],
    ["Référence d'achat", 'Réf. achat'],
    ['Référence article', 'Réf. article'],
    // 20–28: words dropped
    ['Fiche récapitulative mensuelle', 'Fiche mensuelle'],
    ['Charges déductibles admises', 'Charges déductibles'],
    ['Valeur réelle du stock', 'Valeur stock'],
    ['Total calculée', 'Total '],
    ['Total calcule', 'Total '],
    ['Prix actuellement appliqué', 'Prix appliqué'],
    ['Poste concernée', 'Poste '],
    ['Postes concernes', 'Postes '],
    ['Tarif officielle', 'Tarif '],
    ['Tarif officiel', 'Tarif '],
    ['Écart constatées', 'Écart '],
    ['Retour enregistrees', 'Retour '],
    // Boundaries are ASCII ones: an accented letter before a phrase does not hide it.
    ['Prémontant total facture', 'PréTotal facture'],
    // 29: runs of whitespace
    ['Code \t  client', 'Code client'],
  ])('%j becomes %j', (base, court) => {
    expect(raccourcirLibelle(base)).toBe(court);
  });

  it.each([
    // A word ending in "é" has no boundary after it, so it stays.
    ['Total calculé', 'Total calculé'],
    ['Poste concerné', 'Poste concerné'],
    ['Montant constaté', 'Montant constaté'],
    // Phrases must begin at a word boundary.
    ['Renumero client', 'Renumero client'],
    ['Surmontant total frais', 'Surmontant total frais'],
    ['Officieux', 'Officieux'],
    ['Officielles', 'Officielles'],
  ])('leaves %j as %j', (base, court) => {
    expect(raccourcirLibelle(base)).toBe(court);
  });
});

describe('raccourcirLibelle — cutting long labels', () => {
  it.each([
    ['N° série, panne constatée, pièces posées & garantie', 'N° série'],
    ['Compatibilité PC, garantie fournisseur & emplacement', 'Compatibilité PC'],
    ['Remarques du technicien : détails', 'Remarques'],
    ['Pièces; fournisseur; garantie longue', 'Pièces'],
    // At 24 characters or fewer a comma is kept.
    ['Nom, prénom et téléphone', 'Nom, prénom'],
    ['Nom, prénom', 'Nom, prénom'],
    ['client à relancer', 'Client à relancer'],
    // Rebuilt word by word within 22 characters, dropping a trailing connecting word.
    ['Adresse complète du client principal', 'Adresse complète'],
    ['Nom du responsable technique du site', 'Nom du responsable'],
    ['Historique des interventions atelier', 'Historique'],
    ['Date limite pour la restitution', 'Date limite pour'],
    // A first long word is always taken, even past 22 characters.
    ['Anticonstitutionnellement appliqué ici', 'Anticonstitutionnellement'],
    // Too little rebuilt: the long text stays.
    ['Ab Cdefghijklmnopqrstuvwxyz', 'Ab Cdefghijklmnopqrstuvwxyz'],
  ])('%j becomes %j', (base, court) => {
    expect(raccourcirLibelle(base)).toBe(court);
  });

  it.each([['(FCFA)'], [' (à voir)'], ['']])(
    'falls back to the base text %j when nothing is left',
    (base) => {
      expect(raccourcirLibelle(base)).toBe(base);
    },
  );
});
