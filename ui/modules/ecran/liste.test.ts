import { describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { entreeIndicateurs, texteCompteur, valeursIndicateurs } from './indicateurs';
import {
  basculerTri,
  creerFiltreListe,
  couleurStatut,
  FILTRE_TOUS,
  identifiantAffiche,
  listeAffichee,
  trierParModification,
  type CriteresListe,
} from './liste';
import { normaliserRecherche } from './recherche';
import {
  champSousTitreTelephone,
  colonnesTelephone,
  libelleCourtTelephone,
  ligneTotalTelephone,
} from './telephone';
import { exemplesDuModule } from '../../store/exemples';

const m1 = trouverModule('module1')!;
const m3 = trouverModule('module3')!;

const exemples = (id: string) => {
  const def = trouverModule(id)!;
  return exemplesDuModule(id).map((e, i) => ({
    ...appliquerCalculs(def, e),
    id: `ex-${id}-${i + 1}`,
    est_exemple: true,
    modifie_le: `2026-11-2${i}T10:00:00.000Z`,
  }));
};

const criteres = (c: Partial<CriteresListe>): CriteresListe => ({
  recherche: '',
  filtreStatut: FILTRE_TOUS,
  triColonne: null,
  triSens: 'asc',
  ...c,
});

describe('search', () => {
  const stock = [
    { id: 'a1', designation: 'SSD 512 Go', statut: 'Disponible atelier' },
    { id: 'b2', designation: 'Écran 15 pouces', statut: 'Rupture' },
    { id: 'c3', designation: 'Chargeur', statut: 'Rupture', observations: "Rangé à l'atelier, étagère 2" },
    { id: '7f3e2b1a-0000-4000-8000-123456789abc', designation: 'Routeur', statut: 'Rupture' },
  ];

  it.each([
    ['atelier', ['a1', 'c3']],
    ['ecran', ['b2']],
    ['  ÉCRAN ', ['b2']],
    ['7f3e2b1a-0000', ['7f3e2b1a-0000-4000-8000-123456789abc']],
    ['', ['a1', 'b2', 'c3', '7f3e2b1a-0000-4000-8000-123456789abc']],
    ['introuvable', []],
  ])('the search %j keeps %j', (recherche, ids) => {
    expect(listeAffichee(m3, stock, criteres({ recherche })).map((e) => e.id)).toEqual(ids);
  });

  it('normalises accents, case and surrounding spaces', () => {
    expect(normaliserRecherche('  Réservé Intervention ')).toBe('reserve intervention');
  });

  it('looks at the envelope too, and at numbers turned into text', () => {
    const liste = [{ id: 'x', stock_actuel: 8, est_exemple: true, modifie_le: '2026-11-28T09:15:02.123Z' }];
    expect(listeAffichee(m3, liste, criteres({ recherche: '2026-11-28' }))).toHaveLength(1);
    expect(listeAffichee(m3, liste, criteres({ recherche: '8' }))).toHaveLength(1);
  });

  it('sees a reloaded record with its new values (the cached text belongs to the old object)', () => {
    const avant = [{ id: 'x', designation: 'Souris' }];
    expect(listeAffichee(m3, avant, criteres({ recherche: 'souris' }))).toHaveLength(1);
    const apres = [{ id: 'x', designation: 'Clavier' }];
    expect(listeAffichee(m3, apres, criteres({ recherche: 'souris' }))).toHaveLength(0);
  });

  it('combines the status filter with the search, and TOUS keeps everything', () => {
    expect(listeAffichee(m3, stock, criteres({ filtreStatut: 'Rupture' })).map((e) => e.id)).toHaveLength(3);
    expect(
      listeAffichee(m3, stock, criteres({ filtreStatut: 'Rupture', recherche: 'atelier' })).map((e) => e.id),
    ).toEqual(['c3']);
    expect(listeAffichee(m3, stock, criteres({ filtreStatut: 'Réservé intervention' }))).toEqual([]);
  });
});

describe('sorting', () => {
  const tickets = trierParModification([
    {
      id: 'a',
      date_depot: '01/12/2026',
      quantite: 10,
      nom_client: 'Éloïse',
      modifie_le: '2026-12-01T00:00:00.000Z',
    },
    {
      id: 'b',
      date_depot: '30/11/2026',
      quantite: 2,
      nom_client: 'zoé',
      modifie_le: '2026-12-03T00:00:00.000Z',
    },
    {
      id: 'c',
      date_depot: '15/01/2025',
      quantite: '',
      nom_client: 'Alain',
      modifie_le: '2026-12-02T00:00:00.000Z',
    },
    {
      id: 'd',
      date_depot: '30/11/2026',
      quantite: 2,
      nom_client: 'Bernard',
      modifie_le: '2026-12-04T00:00:00.000Z',
    },
  ]);

  it('loads the most recently modified first', () => {
    expect(tickets.map((e) => e.id)).toEqual(['d', 'b', 'c', 'a']);
  });

  it.each([
    ['date_depot', 'asc', ['c', 'd', 'b', 'a']],
    ['date_depot', 'desc', ['a', 'd', 'b', 'c']],
    ['quantite', 'asc', ['c', 'd', 'b', 'a']],
    ['quantite', 'desc', ['a', 'd', 'b', 'c']],
    ['nom_client', 'asc', ['c', 'd', 'a', 'b']],
  ] as const)('by %s %s gives %j, equal values keeping the most recent first', (triColonne, triSens, ids) => {
    expect(listeAffichee(m1, tickets, criteres({ triColonne, triSens })).map((e) => e.id)).toEqual(ids);
  });

  it('sorts amount-like computed fields as numbers', () => {
    const liste = [{ id: 'a', montant_total: 100000 }, { id: 'b', montant_total: 9000 }, { id: 'c' }];
    expect(listeAffichee(m1, liste, criteres({ triColonne: 'montant_total' })).map((e) => e.id)).toEqual([
      'c',
      'b',
      'a',
    ]);
  });

  it('flips the direction of the sort column and sorts another column ascending', () => {
    expect(basculerTri({ triColonne: 'date_depot', triSens: 'desc' }, 'date_depot')).toEqual({
      triColonne: 'date_depot',
      triSens: 'asc',
    });
    expect(basculerTri({ triColonne: 'date_depot', triSens: 'desc' }, 'quantite')).toEqual({
      triColonne: 'quantite',
      triSens: 'asc',
    });
  });
});

describe('indicators and counter', () => {
  const reel = {
    id: 'r1',
    quantite: 1,
    prix_unitaire: 1000,
    montant_verse: 0,
    montant_total: 1000,
    reste_a_payer: 1000,
    statut: 'Diagnostic en cours',
  };

  it('uses the examples when only examples are displayed', () => {
    const liste = exemples('module1');
    expect(entreeIndicateurs(liste)).toHaveLength(3);
    expect(texteCompteur(liste, true)).toBe('3 éléments (exemples)');
    expect(valeursIndicateurs(m1, liste, 'FCFA').map((i) => i.valeur)).toEqual([
      '195 000 FCFA',
      '40 000 FCFA',
      '0',
      '3',
    ]);
  });

  it('counts only the real records once one is displayed, while the counter counts them all', () => {
    const liste = [reel, ...exemples('module1')];
    expect(entreeIndicateurs(liste)).toEqual([reel]);
    expect(texteCompteur(liste, true)).toBe('4 éléments');
    expect(valeursIndicateurs(m1, liste, 'CDF').map((i) => i.valeur)).toEqual([
      '1 000 CDF',
      '1 000 CDF',
      '1',
      '1',
    ]);
  });

  it.each([
    [[], true, '0 élément'],
    [[{ id: 'x' }], true, '1 élément'],
    [[{ id: 'x' }, { id: 'y' }], false, '2 éléments · Lecture seule'],
  ])('counter of %j (may write %s) reads %j', (liste, peutEcrire, texte) => {
    expect(texteCompteur(liste, peutEcrire)).toBe(texte);
  });
});

describe('status colours and record names', () => {
  it.each([
    ['Diagnostic en cours', 'orange'],
    ['En atelier / Attente pièce', 'orange'],
    ['Stock bas à racheter', 'orange'],
    ['Justificatif en attente', 'orange'],
    ['Forfait actif', 'vert'],
    ['Validé', 'vert'],
    ['Archivé', 'gris'],
    ['Annulée', 'rouge'],
    ['Prêt à récupérer / Solde dû', 'defaut'],
    ['Sous contrat TPE', 'defaut'],
    ['Rupture', 'defaut'],
  ])('%s is %s', (valeur, couleur) => {
    expect(couleurStatut(valeur)).toBe(couleur);
  });

  it.each([
    ['module1', { numero_ticket: 'INT-1', nom_client: 'X' }, 'INT-1'],
    ['module2', { code_service: 'CAT-1', designation: 'Forfait' }, 'Forfait'],
    ['module3', { code_article: 'ART-1', designation: '' }, 'ART-1'],
    ['module4', { code_client: 'CLI-1', nom_complet: 'Pharmacie' }, 'Pharmacie'],
    ['module5', { id: 'uuid-1', numero_piece: '' }, 'uuid-1'],
  ])('the display name in %s of %j is %s', (id, enregistrement, nom) => {
    expect(identifiantAffiche(trouverModule(id)!, enregistrement)).toBe(nom);
  });
});

describe('phone list', () => {
  it.each([
    // Whose ticket it is, under its reference, date and total; the cash operation's label.
    ['module1', 'nom_client'],
    ['module2', null],
    ['module3', null],
    // The name is already a column.
    ['module4', null],
    ['module5', 'libelle_operation'],
  ])('%s puts %j on the second line of a phone row', (id, cle) => {
    const def = trouverModule(id)!;
    expect(champSousTitreTelephone(def, colonnesTelephone(def))?.cle ?? null).toBe(cle);
  });

  it.each([
    ['module1', ['numero_ticket', 'date_depot', 'montant_total'], ['Réf.', 'Date', 'Total facture']],
    [
      'module2',
      ['code_service', 'designation', 'prix_unitaire'],
      ['Code tarif', 'Prestation', 'Tarif client'],
    ],
    ['module3', ['code_article', 'designation', 'prix_unitaire'], ['Code matériel', 'Pièce', 'Prix']],
    ['module4', ['code_client', 'nom_complet', 'statut'], ['Code fiche', 'Nom / Entrep', 'Statut']],
    ['module5', ['numero_piece', 'date_operation', 'montant_entree'], ['Réf.', 'Date', 'Entrée caisse']],
  ])('%s shows %j labelled %j', (id, cles, libelles) => {
    const colonnes = colonnesTelephone(trouverModule(id)!);
    expect(colonnes.map((c) => c.cle)).toEqual(cles);
    expect(colonnes.map((c) => libelleCourtTelephone(c.libelle))).toEqual(libelles);
  });

  it.each([
    ['Numéro de facture', 'Réf.'],
    ['Catégorie produit', 'Cat.'],
    ['Montant payé (FCFA)', 'Montant'],
    ['Solde restant', 'Solde'],
    ['Désignation', 'Désignation'],
    ['Bénéficiaire principal', 'Bénéficiaire'],
  ])('short label of %j is %j', (libelle, court) => {
    expect(libelleCourtTelephone(libelle)).toBe(court);
  });

  it('adds a total row summing the money columns of the displayed rows', () => {
    const colonnes = colonnesTelephone(m1);
    expect(ligneTotalTelephone(colonnes, exemples('module1'), 'FCFA')).toEqual([
      'Total (3)',
      '',
      '195 000 FCFA',
    ]);
    expect(ligneTotalTelephone(colonnes, [], 'FCFA')).toBeNull();
    expect(
      ligneTotalTelephone(colonnesTelephone(trouverModule('module4')!), exemples('module4'), 'FCFA'),
    ).toBeNull();
  });

  it('leaves non-numeric money cells out of the total', () => {
    const colonnes = colonnesTelephone(m1);
    const liste = [{ montant_total: '1500.255' }, { montant_total: 'abc' }, { montant_total: 1000 }];
    expect(ligneTotalTelephone(colonnes, liste, 'FCFA')).toEqual(['Total (3)', '', '2 500 FCFA']);
  });
});

describe('search as the user types', () => {
  const liste = [
    { id: 'a', nom_client: 'Mavoungou', statut: 'Diagnostic en cours' },
    { id: 'b', nom_client: 'Mampassi', statut: 'Restitué & Soldé (Garanti)' },
    { id: 'c', nom_client: 'Moungali', statut: 'Diagnostic en cours' },
  ];

  it('narrows, widens and combines with the status filter like a fresh search', () => {
    const filtrer = creerFiltreListe(m1, liste);
    const ids = (recherche: string, statut = FILTRE_TOUS) => filtrer(recherche, statut).map((e) => e.id);
    expect(ids('m')).toEqual(['a', 'b', 'c']);
    expect(ids('ma')).toEqual(['a', 'b']);
    expect(ids('mav')).toEqual(['a']);
    expect(ids('ma')).toEqual(['a', 'b']);
    expect(ids('ma', 'Diagnostic en cours')).toEqual(['a']);
    expect(ids('mam', 'Diagnostic en cours')).toEqual([]);
    expect(ids('mam')).toEqual(['b']);
    expect(ids('')).toEqual(['a', 'b', 'c']);
    expect(ids('MOUN')).toEqual(['c']);
  });
});
