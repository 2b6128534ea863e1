import { describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { MODULES, trouverModule } from '../../domain/definitions';
import { celluleCsv, nomFichierCsv, texteCsv } from './exporter';
import { texteEnBase64 } from '../../documents/sorties/enregistrerFichierTexte';
import {
  champsEnTete,
  importerTexteCsv,
  lignesFichier,
  lireLigneCsv,
  lireNombreCsv,
  MESSAGE_CSV_ILLISIBLE,
  MESSAGE_CSV_VIDE,
  TAILLE_LOT_IMPORT,
} from './importer';
import { exemplesDuModule } from '../../store/exemples';

const m1 = trouverModule('module1')!;
const exemples: Record<string, unknown>[] = exemplesDuModule('module1').map((e, i) => ({
  ...appliquerCalculs(m1, e),
  id: `ex-module1-${i + 1}`,
  est_exemple: true,
}));
const le1erDecembre = () => new Date(2026, 11, 1, 10, 0, 0);

/** Imports into a list, as the save path would, accepting every row. */
async function importer(texte: string) {
  const enregistres: Record<string, unknown>[] = [];
  const resultat = await importerTexteCsv(m1, texte, {
    enregistrer: async (e) => {
      enregistres.push(e);
      return { ok: true };
    },
    horloge: le1erDecembre,
  });
  return { ...resultat, enregistres };
}

describe('export', () => {
  it('writes a BOM, the labels of every field, one CRLF line per record and no final line end', () => {
    const texte = texteCsv(m1, exemples);
    expect(Array.from(new TextEncoder().encode(texte).slice(0, 3))).toEqual([0xef, 0xbb, 0xbf]);
    const lignes = texte.slice(1).split('\r\n');
    expect(lignes).toHaveLength(4);
    expect(lignes[0].startsWith('N° ticket / bon;Date dépôt / inter.;Date restitution;')).toBe(true);
    expect(lignes[0].split(';')).toHaveLength(m1.champs.length);
    expect(texte.endsWith('\r\n')).toBe(false);
    expect(lignes[1].startsWith('ATLX-INT-001;28/11/2026;29/11/2026;')).toBe(true);
    expect(lignes[1]).toContain(';4;25000;100000;60000;40000;MTN Mobile Money;');
  });

  it.each([
    ['simple', 'simple'],
    ['a;b', '"a;b"'],
    ['écran "15 pouces"', '"écran ""15 pouces"""'],
    ['ligne 1\nligne 2', '"ligne 1\nligne 2"'],
    ['virgule, seule', 'virgule, seule'],
  ])('quotes %j as %j', (texte, cellule) => {
    expect(celluleCsv(texte)).toBe(cellule);
  });

  it('writes numbers in plain decimal notation and missing values empty', () => {
    const texte = texteCsv(m1, [{ numero_ticket: 'T', quantite: 12.5, prix_unitaire: undefined }]);
    expect(texte.split('\r\n')[1]).toBe('T;;;;;;12.5;;;;;;;');
  });

  it('names the file after the module and the day', () => {
    expect(nomFichierCsv(m1, new Date(2026, 11, 1))).toBe('module1-01-12-2026.csv');
  });

  it('encodes the text as UTF-8 base64, large files included', () => {
    expect(Buffer.from(texteEnBase64('\uFEFFé;"x"'), 'base64').toString('utf8')).toBe('\uFEFFé;"x"');
    const grand = 'ligne;é\r\n'.repeat(10000);
    expect(Buffer.from(texteEnBase64(grand), 'base64').toString('utf8')).toBe(grand);
    // Every tail length, against the platform's own encoder.
    for (const t of ['', 'a', 'ab', 'abc', 'abcd', 'é', '€x'])
      expect(texteEnBase64(t)).toBe(Buffer.from(t).toString('base64'));
  });
});

describe('reading lines', () => {
  it.each([
    ['a;b;c', ';', ['a', 'b', 'c']],
    [' a ; "b;c" ;', ';', ['a', 'b;c', '']],
    ['"il dit ""oui""";x', ';', ['il dit "oui"', 'x']],
    ['ab"c;d"e;f', ';', ['abc;de', 'f']],
    ['a,b;c', ',', ['a', 'b;c']],
    ['"non fermé;x', ';', ['non fermé;x']],
  ])('%j with %j gives %j', (ligne, separateur, cellules) => {
    expect(lireLigneCsv(ligne, separateur)).toEqual(cellules);
  });

  it('drops the BOM, CRs before LF and blank lines', () => {
    expect(lignesFichier('\uFEFFa;b\r\n\r\n  \nc;d\n')).toEqual(['a;b', 'c;d']);
  });

  it.each([
    ['25 000 FCFA', 0],
    ['25 000', 25000],
    ['1 500,5', 1500.5],
    ['25\u00a0000', 25000],
    ['', 0],
    ['-300', -300],
    ['12,5', 12.5],
  ])('the number cell %j reads %j', (cellule, nombre) => {
    expect(lireNombreCsv(cellule)).toBe(nombre);
  });

  it('matches header cells by key or label in any case, ignoring unknown columns', () => {
    const colonnes = champsEnTete(m1, ['NUMERO_TICKET', 'client / tpe', 'inconnue', 'Quantite']);
    expect(colonnes.map((c) => c?.cle ?? null)).toEqual(['numero_ticket', 'nom_client', null, 'quantite']);
  });
});

describe('import', () => {
  it('round-trips an export into new records with recomputed totals', async () => {
    const avecNotes: Record<string, unknown>[] = exemples.map((e, i) => ({
      ...e,
      observations: i === 0 ? 'Câblage; imprimante "HP" partagée' : e.observations,
    }));
    const { nombre, message, enregistres } = await importer(texteCsv(m1, avecNotes));
    expect([nombre, message]).toEqual([3, '3 ligne(s) importée(s) depuis le fichier CSV.']);
    expect(enregistres[0].observations).toBe('Câblage; imprimante "HP" partagée');
    for (const [i, e] of enregistres.entries()) {
      expect(e).not.toHaveProperty('id');
      expect(e.est_exemple).toBe(false);
      for (const champ of m1.champs)
        expect([champ.cle, e[champ.cle]]).toEqual([champ.cle, avecNotes[i][champ.cle]]);
    }
  });

  it('accepts a comma header of keys and fills generated fields, leaving the others absent', async () => {
    const { enregistres } = await importer(
      'numero_ticket,nom_client,QUANTITE\n,Pharmacie du Plateau,3\nT-9,Cabinet,x',
    );
    expect(enregistres).toHaveLength(2);
    const [premier, second] = enregistres;
    expect(premier.numero_ticket).toMatch(/^INT-2026-\d{4}$/);
    expect([premier.nom_client, premier.quantite, premier.date_depot, premier.date_restitution]).toEqual([
      'Pharmacie du Plateau',
      3,
      '01/12/2026',
      '01/12/2026',
    ]);
    expect(premier).not.toHaveProperty('statut');
    expect([premier.montant_total, premier.reste_a_payer]).toEqual([0, 0]);
    expect([second.numero_ticket, second.quantite]).toEqual(['T-9', 0]);
  });

  it('gives every row without a number its own generated code, even within one millisecond', async () => {
    const { enregistres } = await importer(
      ['numero_ticket;nom_client', ...Array.from({ length: 300 }, (_, i) => `;Client ${i}`)].join('\n'),
    );
    const codes = enregistres.map((e) => e.numero_ticket);
    expect(codes).toHaveLength(300);
    expect(new Set(codes).size).toBe(300);
  });

  it('recomputes totals from the imported numbers, ignoring a total in the file', async () => {
    const { enregistres } = await importer(
      'Postes / Qté;Prix unitaire;Montant reçu;Total facture\n3;"10 000";50000;999',
    );
    expect([enregistres[0].montant_total, enregistres[0].reste_a_payer]).toEqual([30000, 0]);
  });

  it('stores values as they are: no form checks', async () => {
    const { enregistres } = await importer(
      'statut;date_depot;montant_verse;nom_client\nAnnulée;31/02/2026;-500;',
    );
    expect([
      enregistres[0].statut,
      enregistres[0].date_depot,
      enregistres[0].montant_verse,
      enregistres[0].nom_client,
    ]).toEqual(['Annulée', '31/02/2026', -500, '']);
  });

  it.each([
    ['', MESSAGE_CSV_VIDE],
    ['N° ticket / bon;Client / TPE\r\n', MESSAGE_CSV_VIDE],
    ['\uFEFF\n  \n', MESSAGE_CSV_VIDE],
  ])('refuses %j with %j and saves nothing', async (texte, message) => {
    expect(await importer(texte)).toEqual({ nombre: 0, message, enregistres: [] });
  });

  it.each(MODULES.map((def) => [def.id, def] as const))(
    'reads back unchanged what it exported of %s, values with ";", quotes and line breaks included',
    async (_, def) => {
      const textes = def.champs.filter((c) => c.type === 'texte' || c.type === 'textarea');
      const enregistrements = exemplesDuModule(def.id).map((e, i) => {
        const valeurs: Record<string, unknown> = { ...e };
        for (const [j, champ] of textes.entries())
          valeurs[champ.cle] = [
            `Pose ; câble "cat 6"\r\nbureau ${i}-${j}`,
            `Ligne 1\nLigne 2\n\nfin "ok";`,
            `"Entre guillemets"\r\n;`,
          ][(i + j) % 3];
        return appliquerCalculs(def, valeurs);
      });
      const enregistres: Record<string, unknown>[] = [];
      const { nombre } = await importerTexteCsv(def, texteCsv(def, enregistrements), {
        enregistrer: async (e) => (enregistres.push(e), { ok: true }),
      });
      expect(nombre).toBe(enregistrements.length);
      const valeursDe = (e: Record<string, unknown>) => def.champs.map((c) => [c.cle, e[c.cle]]);
      expect(enregistres.map(valeursDe)).toEqual(enregistrements.map(valeursDe));
    },
  );

  it.each([
    // A quote inside a cell, as an inch mark, ends with its line as before.
    [
      'nom_client;observations\nA;Écran 15" HP\nB;Écran 17" Dell',
      [
        ['A', 'Écran 15 HP'],
        ['B', 'Écran 17 Dell'],
      ],
    ],
    // A quote opened at the start of a cell and never closed does not swallow the rows after it.
    [
      'nom_client;observations\nA;"non fermé\nB;x',
      [
        ['A', 'non fermé'],
        ['B', 'x'],
      ],
    ],
    // CR LF inside quotes is kept; blank lines between rows are still dropped.
    [
      'nom_client;observations\r\nA; "un\r\n\r\ndeux" \r\n\r\nB;x',
      [
        ['A', 'un\r\n\r\ndeux'],
        ['B', 'x'],
      ],
    ],
    ['nom_client,observations\n"A, SARL","1\n2"', [['A, SARL', '1\n2']]],
  ])('splits %j into its rows', async (texte, attendu) => {
    const { enregistres } = await importer(texte);
    expect(enregistres.map((e) => [e.nom_client, e.observations])).toEqual(attendu);
  });

  it('skips rows the save path refuses and counts the others', async () => {
    let n = 0;
    const resultat = await importerTexteCsv(m1, 'nom_client\nA\nB\nC', {
      enregistrer: async () => ({ ok: ++n !== 2 }),
    });
    expect(resultat.nombre).toBe(2);
  });

  it('stops at a failing save, keeping the rows saved before', async () => {
    const vus: unknown[] = [];
    const resultat = await importerTexteCsv(m1, 'nom_client\nA\nB\nC', {
      enregistrer: async (e) => {
        if (e.nom_client === 'B') throw new Error('stockage plein');
        vus.push(e.nom_client);
        return { ok: true };
      },
    });
    expect(resultat).toEqual({ nombre: 1, message: MESSAGE_CSV_ILLISIBLE });
    expect(vus).toEqual(['A']);
  });

  it('goes by batches when it can, telling the progress after each', async () => {
    const total = TAILLE_LOT_IMPORT * 2 + 3;
    const texte = 'nom_client\n' + Array.from({ length: total }, (_, i) => `C${i}`).join('\n');
    const lots: unknown[][] = [];
    const progression: [number, number][] = [];
    const resultat = await importerTexteCsv(m1, texte, {
      enregistrer: () => Promise.reject(new Error('une par une')),
      enregistrerLot: async (lot) => (
        lots.push(lot.map((e) => e.nom_client)),
        lot.map((_, i) => ({ ok: i !== 0 }))
      ),
      surProgression: (fait, n) => progression.push([fait, n]),
    });
    expect(resultat.nombre).toBe(total - 3);
    expect(lots.flat()).toEqual(Array.from({ length: total }, (_, i) => `C${i}`));
    expect(progression).toEqual([
      [0, total],
      [TAILLE_LOT_IMPORT, total],
      [TAILLE_LOT_IMPORT * 2, total],
      [total, total],
    ]);
  });

  it('saves a failed batch row by row: the rows before the failing one stay saved and count', async () => {
    const texte =
      'nom_client\n' + Array.from({ length: TAILLE_LOT_IMPORT + 5 }, (_, i) => `C${i}`).join('\n');
    const enregistres: unknown[] = [];
    const resultat = await importerTexteCsv(m1, texte, {
      enregistrer: async (e) => {
        if (e.nom_client === 'C252') throw new Error('stockage plein');
        enregistres.push(e.nom_client);
        return { ok: e.nom_client !== 'C251' };
      },
      // All or none: the second batch holds the failing row and saves nothing.
      enregistrerLot: async (lot) => {
        if (lot.some((e) => e.nom_client === 'C252')) throw new Error('stockage plein');
        enregistres.push(...lot.map((e) => e.nom_client));
        return lot.map(() => ({ ok: true }));
      },
    });
    expect(resultat).toEqual({ nombre: TAILLE_LOT_IMPORT + 1, message: MESSAGE_CSV_ILLISIBLE });
    expect(enregistres.slice(TAILLE_LOT_IMPORT - 1)).toEqual(['C249', 'C250', 'C251']);
  });
});
