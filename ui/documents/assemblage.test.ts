import { describe, expect, it } from 'vitest';
import type { DefinitionModule, Enregistrement } from '../domain/definition';
import { trouverModule } from '../domain/definitions';
import { PROFIL_PAR_DEFAUT, superposerProfil } from '../domain/profilStructure';
import {
  definirCellule,
  definirColonne,
  definirDensite,
  LIGNE_ENTETE,
  reglagesParDefaut,
} from './alignement';
import {
  assemblerFiche,
  assemblerFicheVierge,
  assemblerListe,
  colonnesListe,
  orientationFicheVierge,
  resumeWhatsApp,
  type ContexteDocument,
} from './assemblage';

/** Documents hold an amount's thousands and currency together with no-break spaces. */
const insecable = (t: string) => t.replace(/ /g, '\u00A0');

const module = (id: string): DefinitionModule => trouverModule(id)!;
const contexte = (definition: DefinitionModule, extra: Partial<ContexteDocument> = {}): ContexteDocument => ({
  definition,
  structure: superposerProfil({ devise: 'FCFA' }),
  alignement: reglagesParDefaut(),
  aujourdHui: '14/12/2026',
  ...extra,
});

const ticket = (id: string, numero: string | undefined, total: unknown, reste: unknown): Enregistrement => ({
  id,
  numero_ticket: numero,
  date_depot: '01/12/2026',
  nom_client: 'Pharmacie du Plateau',
  type_intervention: 'Dépannage PC portable / fixe',
  montant_total: total,
  reste_a_payer: reste,
  quantite: 2,
});

describe('list document columns', () => {
  it('module1 in landscape appends the other fields up to nine, in definition order', () => {
    expect(colonnesListe(module('module1'), 'landscape')).toEqual([
      'numero_ticket',
      'date_depot',
      'nom_client',
      'type_intervention',
      'montant_total',
      'reste_a_payer',
      'date_restitution',
      'materiel_modele',
      'quantite',
    ]);
  });

  it('module2 in landscape gains cout_revient and statut, skipping its textarea, and ends at eight', () => {
    const colonnes = colonnesListe(module('module2'), 'landscape');
    expect(colonnes).toHaveLength(8);
    expect(colonnes.slice(6)).toEqual(['cout_revient', 'statut']);
    expect(colonnes).not.toContain('observations');
  });

  it('never goes above six columns in portrait, even when the module lists more', () => {
    const large = { ...module('module1'), colonnes: [...module('module1').champs.map((c) => c.cle)] };
    expect(colonnesListe(large, 'portrait')).toEqual(large.colonnes.slice(0, 6));
    for (const id of ['module1', 'module2', 'module3', 'module4', 'module5'])
      expect(colonnesListe(module(id), 'portrait').length).toBeLessThanOrEqual(6);
  });
});

describe('assembling a list document', () => {
  it('one record: its first column as reference, money cells formatted, no totals row', () => {
    const d = assemblerListe(
      contexte(module('module1')),
      [ticket('a1', 'INT-7', 125000, 5000)],
      'État',
      'portrait',
    );
    expect(d.reference).toBe('INT-7');
    expect(d.ligneTotaux).toBeUndefined();
    expect(d.entetes[0]).toBe('N° ticket / bon');
    expect(d.lignes[0][4]).toBe(insecable('125 000 FCFA'));
    expect(d).toMatchObject({ signable: true, dateDocument: '14/12/2026', densiteTableau: 'normal' });
  });

  it('one record without its code: the first 8 characters of its id', () => {
    const d = assemblerListe(
      contexte(module('module1')),
      [ticket('0123456789abcdef', '  ', 0, 0)],
      'État',
      'portrait',
    );
    expect(d.reference).toBe('01234567');
  });

  it('two records: "TOTAL (2)" then the sum of each money column, non-numbers counting 0', () => {
    const d = assemblerListe(
      contexte(module('module1')),
      [ticket('a', 'INT-1', 100000, 'n/a'), ticket('b', 'INT-2', '25000', 1500)],
      'État',
      'landscape',
    );
    expect(d.reference).toBeUndefined();
    expect(d.ligneTotaux).toEqual([
      'TOTAL (2)',
      '',
      '',
      '',
      insecable('125 000 FCFA'),
      insecable('1 500 FCFA'),
      '',
      '',
      '',
    ]);
  });

  it('a module whose first list column is money: the first total cell still counts the records', () => {
    const base = module('module2');
    const definition = { ...base, colonnes: ['prix_unitaire', 'designation'] };
    const d = assemblerListe(
      contexte(definition),
      [
        { id: 'x', prix_unitaire: 1000, designation: 'A' },
        { id: 'y', prix_unitaire: 2000, designation: 'B' },
      ],
      'État',
      'portrait',
    );
    expect(d.ligneTotaux).toEqual(['TOTAL (2)', '']);
  });

  it('without a money column there is no totals row, whatever the count', () => {
    const d = assemblerListe(
      contexte(module('module4')),
      [{ id: 'a' }, { id: 'b' }, { id: 'c' }],
      'État',
      'portrait',
    );
    expect(d.ligneTotaux).toBeUndefined();
    expect(d.lignes[0]).toEqual(['', '', '', '', '', '']);
  });

  it('carries header and cell alignments from the settings and the table density', () => {
    let alignement = definirColonne(reglagesParDefaut(), 'nom_client', { h: 'right', v: 'top' });
    alignement = definirCellule(alignement, 'b', 'nom_client', { h: 'left' });
    alignement = definirCellule(alignement, LIGNE_ENTETE, 'montant_total', { h: 'center' });
    alignement = definirDensite(alignement, 'compact');
    const d = assemblerListe(
      contexte(module('module1'), { alignement }),
      [ticket('a', 'INT-1', 1, 1), ticket('b', 'INT-2', 2, 2)],
      'État',
      'portrait',
    );
    expect(d.alignements).toEqual(['center', 'center', 'right', 'left', 'center', 'right']);
    expect(d.alignementsEntetes?.[2]).toEqual({ h: 'right', v: 'top', pad: 'compact' });
    expect(d.alignementsCellules?.[0][2].h).toBe('right');
    expect(d.alignementsCellules?.[1][2].h).toBe('left');
    expect(d.alignementsCellules?.[1][4].h).toBe('right');
    expect(d.densiteTableau).toBe('compact');
  });
});

describe('assembling a record sheet', () => {
  const definitionDe = (n: number): DefinitionModule => ({
    ...module('module4'),
    colonnes: ['c1'],
    champs: Array.from({ length: n }, (_, i) => ({
      cle: `c${i + 1}`,
      libelle: `Champ ${i + 1}`,
      type: 'texte',
    })),
  });
  const valeurs = (n: number) =>
    Object.fromEntries(Array.from({ length: n }, (_, i) => [`c${i + 1}`, `v${i + 1}`]));

  it('portrait: one row per field, labels and trimmed values, "—" for empty, money formatted', () => {
    const d = assemblerFiche(
      contexte(module('module1')),
      { id: 'abcdefghij', numero_ticket: ' INT-9 ', nom_client: '  ', montant_total: 40000 },
      'Ticket IT',
      'portrait',
    );
    expect(d.entetes).toEqual(['Rubrique', 'Information enregistrée']);
    expect(d.largeursColonnes).toEqual(['34%', '66%']);
    expect(d.lignes).toHaveLength(module('module1').champs.length);
    expect(d.lignes[0]).toEqual(['N° ticket / bon', 'INT-9']);
    expect(d.lignes.find((l) => l[0].startsWith('Client'))?.[1]).toBe('—');
    expect(d.lignes.find((l) => l[0] === 'Total facture')?.[1]).toBe(insecable('40 000 FCFA'));
    expect(d.lignes.find((l) => l[0] === 'Montant reçu')?.[1]).toBe(insecable('0 FCFA'));
    expect(d.reference).toBe('INT-9');
    expect(d.ligneTotaux).toBeUndefined();
    expect(d.alignementsCellules).toBeUndefined();
  });

  it.each([
    [14, 7, ['Champ 7', 'v7', 'Champ 14', 'v14']],
    [13, 7, ['Champ 7', 'v7', '', '']],
  ])('landscape with %i fields: %i rows side by side', (n, lignes, derniere) => {
    const d = assemblerFiche(contexte(definitionDe(n)), { id: 'r', ...valeurs(n) }, 'Fiche', 'landscape');
    expect(d.entetes).toEqual(['Rubrique', 'Information', 'Rubrique', 'Information']);
    expect(d.largeursColonnes).toEqual(['19%', '31%', '19%', '31%']);
    expect(d.lignes).toHaveLength(lignes);
    expect(d.lignes[0]).toEqual(['Champ 1', 'v1', `Champ ${lignes + 1}`, `v${lignes + 1}`]);
    expect(d.lignes.at(-1)).toEqual(derniere);
  });
});

describe('blank entry form', () => {
  it.each([
    [true, 'portrait', 'landscape', 'portrait'],
    [false, 'portrait', 'landscape', 'landscape'],
    [false, 'landscape', 'portrait', 'portrait'],
  ] as const)('list changed this visit: %s, list %s, stored %s → %s', (change, liste, vierge, attendu) => {
    expect(orientationFicheVierge(change, liste, vierge)).toBe(attendu);
  });

  it.each([
    ['portrait', 5, 12],
    ['landscape', 8, 10],
  ] as const)('%s: at most %i non-computed fields and %i numbered rows with "[ ]"', (o, champs, lignes) => {
    const d = assemblerFicheVierge(contexte(module('module1')), o);
    expect(d.titre).toBe(
      'Fiche de saisie vierge — Tickets de dépannage PC, interventions réseau, ventes et règlements',
    );
    expect(d.entetes).toHaveLength(champs + 3);
    expect(d.entetes[0]).toBe('Repère');
    expect(d.entetes.slice(-2)).toEqual(['Reporté', 'Réf. app']);
    expect(d.entetes).not.toContain('Total facture');
    expect(d.lignes).toHaveLength(lignes);
    expect(d.lignes[lignes - 1]).toEqual([String(lignes), ...Array(champs).fill(''), '[ ]', '']);
    expect(d).toMatchObject({ signable: false, orientation: o });
    expect(d.reference).toBeUndefined();
    expect(new Set(d.alignements)).toEqual(new Set(['left']));
  });

  it('skips computed fields in landscape', () => {
    const d = assemblerFicheVierge(contexte(module('module1')), 'landscape');
    const calcules = module('module1')
      .champs.filter((c) => c.type === 'calcule')
      .map((c) => c.libelle);
    expect(d.entetes.some((e) => calcules.includes(e))).toBe(false);
  });
});

describe('WhatsApp record summary', () => {
  it('a bold heading, then filled fields only, money formatted', () => {
    const texte = resumeWhatsApp(
      { ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Mpila', devise: 'CDF', niveaux: [] },
      module('module1'),
      { id: 'x', numero_ticket: 'INT-4', nom_client: '   ', montant_total: 1250000, quantite: 0 },
    );
    expect(texte.split('\n')).toEqual([
      '*Atelier Mpila — Ticket IT*',
      '- N° ticket / bon : INT-4',
      '- Postes / Qté : 0',
      '- Total facture : 1 250 000 CDF',
    ]);
  });
});
