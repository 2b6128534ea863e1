import { describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from './brouillon';
import { lignesFormulaire, lignesTelephone, pourcentagesLigne } from './rangees';
import { validerValeurs } from './validation';
import { genererCode, valeursEdition, valeursNouvelles } from './valeursInitiales';
import type { Stockage } from '../../store/stockage';

const m1 = trouverModule('module1')!;

describe('desktop form rows', () => {
  it.each([
    [
      'module1',
      'numero_ticket 20, date_depot 20, date_restitution 20, nom_client 40 / type_intervention 38, materiel_modele 25, quantite 12, prix_unitaire 25 / montant_total 34, montant_verse 33, reste_a_payer 33 / mode_paiement 50, statut 50 / observations 100',
    ],
    [
      'module2',
      'code_service 20, designation 40, domaine_it 30, duree_estimee 10 / cout_revient 25, prix_unitaire 25, marge_unitaire 25, statut 25 / observations 100',
    ],
    [
      'module3',
      'code_article 20, designation 40, categorie 30, stock_actuel 10 / seuil_alerte 14, prix_unitaire 29, valeur_stock 29, statut 28 / observations 100',
    ],
    [
      'module4',
      'code_client 22, nom_complet 45, type_client 33 / telephone 25, quartier_zone 25, parc_machines 25, statut 25 / observations 100',
    ],
    [
      'module5',
      'numero_piece 29, date_operation 28, type_operation 43 / libelle_operation 50, mode_paiement 25, montant_entree 25 / montant_sortie 50, statut 50 / observations 100',
    ],
  ])('%s: %s', (id, attendu) => {
    const lignes = lignesFormulaire(trouverModule(id)!);
    expect(lignes.map((l) => l.map((c) => `${c.champ.cle} ${c.pourcentage}`).join(', ')).join(' / ')).toBe(
      attendu,
    );
  });

  it.each([
    [
      [30, 20, 10, 20],
      [38, 25, 12, 25],
    ],
    [
      [10, 20, 20, 20],
      [14, 29, 29, 28],
    ],
    [
      [20, 20, 20],
      [34, 33, 33],
    ],
    [
      [40, 60],
      [40, 60],
    ],
    [[100], [100]],
    // The floor of 10 pushes the sum above 100: points come off the widest fields in turn.
    [
      [40, 40, 3],
      [45, 45, 10],
    ],
    // ... for at most four passes over the row.
    [
      [95, 3, 3],
      [90, 10, 10],
    ],
  ])('weights %j give %j', (poids, pourcentages) => {
    expect(pourcentagesLigne(poids)).toEqual(pourcentages);
  });
});

describe('phone form rows', () => {
  it.each([
    ['module1', ['mode_paiement+statut']],
    ['module2', ['marge_unitaire+statut']],
    ['module3', ['stock_actuel+seuil_alerte', 'valeur_stock+statut']],
    ['module4', ['quartier_zone+parc_machines']],
    ['module5', ['numero_piece+date_operation']],
  ])('%s pairs %j and gives every other field a full row', (id, paires) => {
    const def = trouverModule(id)!;
    const lignes = lignesTelephone(def);
    expect(lignes.filter((l) => l.length === 2).map((l) => l.map((c) => c.cle).join('+'))).toEqual(paires);
    expect(lignes.flat().map((c) => c.cle)).toEqual(def.champs.map((c) => c.cle));
  });
});

describe('validation before saving', () => {
  const ticket = () =>
    appliquerCalculs(m1, {
      ...valeursNouvelles(m1, null, new Date(2026, 10, 28)),
      nom_client: 'Cabinet Mavoungou',
      materiel_modele: 'HP ProBook',
      quantite: 1,
      prix_unitaire: 25000,
      montant_verse: 0,
    });

  it('passes a complete ticket, 0 included', () => {
    expect(validerValeurs(m1, ticket())).toEqual({});
    expect(
      validerValeurs(trouverModule('module5')!, {
        numero_piece: 'C',
        date_operation: '01/12/2026',
        type_operation: 'x',
        libelle_operation: 'x',
        mode_paiement: 'Espèces',
        montant_entree: 1000,
        montant_sortie: 0,
        statut: 'Validé',
      }),
    ).toEqual({});
  });

  it.each([
    ['nom_client', '   ', 'Le champ « Client / TPE » est obligatoire.'],
    ['date_depot', '31/02/2026', "La date 31/02/2026 n'existe pas dans le calendrier."],
    ['date_depot', '', 'Le champ « Date dépôt / inter. » est obligatoire.'],
    ['montant_verse', -500, 'Le champ « Montant reçu » ne peut pas être négatif.'],
    ['quantite', '', 'Le champ « Postes / Qté » est obligatoire.'],
  ])('%s = %j blocks the save with %j', (cle, valeur, message) => {
    expect(validerValeurs(m1, { ...ticket(), [cle]: valeur })).toEqual({ [cle]: message });
  });

  it('keeps one message per field and checks every field', () => {
    const messages = validerValeurs(m1, {
      ...ticket(),
      nom_client: '',
      date_restitution: '1/1/2026',
      quantite: -1,
    });
    expect(Object.keys(messages)).toEqual(['date_restitution', 'nom_client', 'quantite']);
    expect(messages.date_restitution).toBe('Format attendu : JJ/MM/AAAA (ex. 20/11/2026).');
  });
});

describe('new and edit values', () => {
  const le28 = new Date(2026, 10, 28, 9, 15, 2, 123);

  it('fills a new ticket with a code, today twice and the first choices', () => {
    const v = appliquerCalculs(m1, valeursNouvelles(m1, null, le28));
    expect(v.numero_ticket).toMatch(/^INT-2026-\d{4}$/);
    expect(v.numero_ticket).toBe(`INT-2026-${String(le28.getTime()).slice(-4)}`);
    expect([v.date_depot, v.date_restitution]).toEqual(['28/11/2026', '28/11/2026']);
    expect([v.type_intervention, v.mode_paiement, v.statut]).toEqual([
      'Dépannage PC portable / fixe',
      'Espèces',
      'Diagnostic en cours',
    ]);
    expect([v.nom_client, v.montant_total, v.reste_a_payer]).toEqual(['', 0, 0]);
  });

  it('restores the draft, giving emptied fields their default back', () => {
    const v = valeursNouvelles(
      m1,
      { nom_client: 'Pharmacie', numero_ticket: '', statut: 'Restitué & Soldé (Garanti)' },
      le28,
    );
    expect([v.nom_client, v.statut]).toEqual(['Pharmacie', 'Restitué & Soldé (Garanti)']);
    expect(v.numero_ticket).toMatch(/^INT-2026-/);
  });

  it('edits the stored values and links, and carries the id but no envelope', () => {
    const v = valeursEdition(m1, {
      id: 'abc',
      nom_client: 'X',
      quantite: 0,
      version_enregistrement: 3,
      op_uuid: 'o',
      client_id: 'cli-7',
    });
    expect([v.id, v.nom_client, v.quantite, v.prix_unitaire, v.client_id]).toEqual([
      'abc',
      'X',
      0,
      '',
      'cli-7',
    ]);
    expect(v).not.toHaveProperty('version_enregistrement');
    expect(v).not.toHaveProperty('op_uuid');
  });

  it('pads the code to four digits', () => {
    expect(genererCode('CAI', new Date(7))).toMatch(/^CAI-\d{4}-0007$/);
  });
});

describe('input draft', () => {
  const memoire = (): Stockage & { donnees: Map<string, string> } => {
    const donnees = new Map<string, string>();
    return {
      donnees,
      getItem: (k) => donnees.get(k) ?? null,
      setItem: (k, v) => void donnees.set(k, v),
      removeItem: (k) => void donnees.delete(k),
    };
  };

  it('keeps the operational and training drafts apart', () => {
    expect(cleBrouillon('module1', false)).toBe('tekvor-draft-module1-op');
    expect(cleBrouillon('module1', true)).toBe('tekvor-draft-module1-form');
  });

  it('writes, reads back and removes a draft', () => {
    const s = memoire();
    ecrireBrouillon(s, 'k', { nom_client: 'A' });
    expect(lireBrouillon(s, 'k')).toEqual({ nom_client: 'A' });
    supprimerBrouillon(s, 'k');
    expect(lireBrouillon(s, 'k')).toBeNull();
  });

  it('reads an unreadable draft as none and ignores a failing storage', () => {
    const s = memoire();
    s.donnees.set('k', '{pas du json');
    expect(lireBrouillon(s, 'k')).toBeNull();
    s.donnees.set('k', '[1,2]');
    expect(lireBrouillon(s, 'k')).toBeNull();
    const pleine: Stockage = {
      getItem: () => {
        throw new Error('refusé');
      },
      setItem: () => {
        throw new Error('quota');
      },
      removeItem: () => {
        throw new Error('refusé');
      },
    };
    expect(() => ecrireBrouillon(pleine, 'k', { a: 1 })).not.toThrow();
    expect(() => supprimerBrouillon(pleine, 'k')).not.toThrow();
    expect(lireBrouillon(pleine, 'k')).toBeNull();
  });
});
