import type { Enregistrement } from '../domain/definition';
import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { type BaseTekvor, transactionEcriture } from './db';
import { horlogeReglee, reglerSources } from './horloge';
import {
  ajouterDansTransaction,
  ajouterEntreeJournal,
  empreinteEntree,
  type EntreeJournal,
  HASH_GENESE,
  lireEntreesRecentes,
  verifierJournal,
} from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';

const sha256Hex = (texte: string) => createHash('sha256').update(texte, 'utf8').digest('hex');

async function remplir(db: BaseTekvor, n: number): Promise<EntreeJournal[]> {
  const entrees: EntreeJournal[] = [];
  for (let i = 0; i < n; i++) {
    entrees.push(
      await ajouterEntreeJournal(db, {
        utilisateur: 'awa',
        action: 'CREATION',
        cible: `t:${i}`,
        details: 'version=1',
      }),
    );
  }
  return entrees;
}

/** Builds a valid chain of n entries directly, for journals too long to append one by one. */
function chaine(n: number): EntreeJournal[] {
  const entrees: EntreeJournal[] = [];
  let precedent = HASH_GENESE;
  const debut = Date.parse('2026-01-01T00:00:00.000Z');
  for (let i = 0; i < n; i++) {
    // Two entries per millisecond, so equal timestamps are exercised too.
    const horodatage = new Date(debut + Math.floor(i / 2)).toISOString();
    const hash = empreinteEntree(precedent, horodatage, 'awa', 'CREATION', `t:${i}`, 'version=1');
    entrees.push({
      id: `e${i}`,
      horodatage,
      utilisateur: 'awa',
      action: 'CREATION',
      cible: `t:${i}`,
      details: 'version=1',
      hash_precedent: precedent,
      hash_courant: hash,
      ordre: i + 1,
    });
    precedent = hash;
  }
  return entrees;
}

describe('journal hash', () => {
  it('is the SHA-256 of the six fields joined by "|", a "|" inside a field left as it is', () => {
    const attendu = sha256Hex(`${HASH_GENESE}|2026-11-28T09:15:02.123Z|awa|CREATION|a|b|c|d`);
    expect(empreinteEntree(HASH_GENESE, '2026-11-28T09:15:02.123Z', 'awa', 'CREATION', 'a|b', 'c|d')).toBe(
      attendu,
    );
    // No escaping: moving the separator between two fields gives the same text, hence the same hash.
    expect(empreinteEntree(HASH_GENESE, '2026-11-28T09:15:02.123Z', 'awa', 'CREATION', 'a', 'b|c|d')).toBe(
      attendu,
    );
  });

  it('hashes the UTF-8 bytes of accented and non-Latin text, long or short', () => {
    const details = 'Reçu 40 000 FCFA – “soldé” ✓ 日本 '.repeat(200);
    expect(empreinteEntree('x', 'h', 'Aïcha', 'MAJ_PARAMETRES', 'structure', details)).toBe(
      sha256Hex(`x|h|Aïcha|MAJ_PARAMETRES|structure|${details}`),
    );
    expect(empreinteEntree('', '', '', '', '', '')).toBe(sha256Hex('|||||'));
  });
});

describe('journal append', () => {
  horlogeParTest();

  it('starts the chain at 64 zeros and links each entry to the one before', async () => {
    const db = nouvelleBase();
    const [premiere, seconde] = await remplir(db, 2);
    expect(premiere.hash_precedent).toBe('0'.repeat(64));
    expect(premiere.horodatage).toBe('2026-11-28T09:00:00.000Z');
    expect(premiere.hash_courant).toBe(
      sha256Hex(`${'0'.repeat(64)}|2026-11-28T09:00:00.000Z|awa|CREATION|t:0|version=1`),
    );
    expect(seconde.hash_precedent).toBe(premiere.hash_courant);
    expect(await db.journal.get(seconde.id)).toEqual(seconde);
  });

  it('writes "proprietaire" when no user name is given', async () => {
    const db = nouvelleBase();
    for (const absent of ['', undefined, null]) {
      const e = await ajouterEntreeJournal(db, {
        utilisateur: absent as string,
        action: 'MAJ_PARAMETRES',
        cible: 'structure',
        details: 'X',
      });
      expect(e.utilisateur).toBe('proprietaire');
    }
  });

  it('keeps append order among entries with the same timestamp', async () => {
    reglerSources({ maintenant: horlogeReglee('2026-11-28T09:00:00.000Z', 0) });
    const db = nouvelleBase();
    const entrees = await remplir(db, 6);
    expect(new Set(entrees.map((e) => e.horodatage)).size).toBe(1);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 6, anomalieIndex: null });
    expect((await lireEntreesRecentes(db)).map((e) => e.cible)).toEqual([
      't:5',
      't:4',
      't:3',
      't:2',
      't:1',
      't:0',
    ]);
  });

  it('files an entry no earlier than its predecessor when the clock goes back', async () => {
    const db = nouvelleBase();
    const [avant] = await remplir(db, 1);
    reglerSources({ maintenant: () => new Date('2001-01-01T00:00:00.000Z') });
    const apres = await ajouterEntreeJournal(db, {
      utilisateur: 'awa',
      action: 'CREATION',
      cible: 't:x',
      details: 'version=1',
    });
    expect(apres.horodatage).toBe(avant.horodatage);
    expect(apres.hash_precedent).toBe(avant.hash_courant);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 2, anomalieIndex: null });
  });

  it('never links two entries to the same predecessor when appends are started at once', async () => {
    reglerSources({ maintenant: horlogeReglee('2026-11-28T09:00:00.000Z', 0) });
    const db = nouvelleBase();
    const entrees = await Promise.all(
      Array.from({ length: 40 }, (_, i) =>
        ajouterEntreeJournal(db, {
          utilisateur: 'awa',
          action: 'CREATION',
          cible: `t:${i}`,
          details: 'version=1',
        }),
      ),
    );
    expect(new Set(entrees.map((e) => e.hash_precedent)).size).toBe(40);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 40, anomalieIndex: null });
  });

  it('leaves no entry behind when the insert fails', async () => {
    const db = nouvelleBase();
    reglerSources({ nouvelUuid: () => 'meme-id' });
    await remplir(db, 1);
    await expect(remplir(db, 1)).rejects.toThrow();
    expect(await db.journal.count()).toBe(1);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 1, anomalieIndex: null });
  });

  it("joins the caller's transaction, so a later failure there takes the entry back", async () => {
    const db = nouvelleBase();
    await remplir(db, 1);
    const echec = transactionEcriture(db, ['journal', 'meta'], async () => {
      await ajouterEntreeJournal(db, {
        utilisateur: 'awa',
        action: 'MAJ_PARAMETRES',
        cible: 'structure',
        details: 'X',
      });
      throw new Error('refus plus loin');
    });
    await expect(echec).rejects.toThrow('refus plus loin');
    expect(await db.journal.count()).toBe(1);
  });

  it('refuses the in-transaction append outside a transaction over the journal', async () => {
    const db = nouvelleBase();
    const entree = { utilisateur: 'awa', action: 'X', cible: 'y', details: 'z' };
    await expect(ajouterDansTransaction(db, entree)).rejects.toThrow(
      'Écriture hors transaction sur : journal',
    );
    await expect(transactionEcriture(db, ['meta'], () => ajouterDansTransaction(db, entree))).rejects.toThrow(
      'Écriture hors transaction sur : journal',
    );
    expect(await db.journal.count()).toBe(0);
  });

  it('lists the 80 most recent entries, newest first', async () => {
    const db = nouvelleBase();
    await db.journal.bulkAdd(chaine(100) as unknown as Enregistrement[]);
    const recentes = await lireEntreesRecentes(db);
    expect(recentes).toHaveLength(80);
    expect(recentes[0].cible).toBe('t:99');
    expect(recentes[79].cible).toBe('t:20');
    expect((await lireEntreesRecentes(db, 3)).map((e) => e.cible)).toEqual(['t:99', 't:98', 't:97']);
  });
});

describe('journal verification', () => {
  horlogeParTest();

  it('finds an empty journal intact with a total of 0', async () => {
    expect(await verifierJournal(nouvelleBase())).toEqual({ intact: true, total: 0, anomalieIndex: null });
  });

  it('finds an untouched journal intact', async () => {
    const db = nouvelleBase();
    await remplir(db, 10);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 10, anomalieIndex: null });
  });

  it.each([
    // A timestamp moved by one millisecond keeps the entry in its place but changes its hash.
    ['horodatage', (e: EntreeJournal) => e.horodatage.replace('.000Z', '.001Z')],
    ['utilisateur', () => 'intrus'],
    ['action', () => 'MODIFICATION'],
    ['cible', () => 't:999'],
    ['details', () => 'version=2'],
    ['hash_courant', () => 'f'.repeat(64)],
    ['hash_precedent', () => '1'.repeat(64)],
  ] as const)('reports an altered %s at position 5 as anomaly 5', async (champ, valeur) => {
    const db = nouvelleBase();
    const entrees = await remplir(db, 10);
    await db.journal.update(entrees[5].id, { [champ]: valeur(entrees[5]) });
    expect(await verifierJournal(db)).toEqual({ intact: false, total: 10, anomalieIndex: 5 });
  });

  it('reports a removed entry at the position of the one that followed it', async () => {
    const db = nouvelleBase();
    const entrees = await remplir(db, 10);
    await db.journal.delete(entrees[5].id);
    expect(await verifierJournal(db)).toEqual({ intact: false, total: 9, anomalieIndex: 5 });
  });

  it('reports an inserted entry with a wrong link at its position', async () => {
    const db = nouvelleBase();
    const entrees = await remplir(db, 4);
    const h = entrees[1].horodatage;
    const faux = { ...entrees[1], id: 'faux', ordre: entrees[1].ordre + 0.5, hash_precedent: HASH_GENESE };
    faux.hash_courant = empreinteEntree(
      faux.hash_precedent,
      h,
      faux.utilisateur,
      faux.action,
      faux.cible,
      faux.details,
    );
    await db.journal.add(faux as unknown as Enregistrement);
    expect(await verifierJournal(db)).toEqual({ intact: false, total: 5, anomalieIndex: 2 });
  });

  // Long: fake-indexeddb reads nine thousand entries four times over.
  it('walks a journal longer than one read batch, finding the anomaly past the boundary', async () => {
    const db = nouvelleBase();
    const entrees = chaine(9001);
    await db.journal.bulkAdd(entrees as unknown as Enregistrement[]);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 9001, anomalieIndex: null });
    for (const position of [3999, 4000, 8000, 9000]) {
      await db.journal.update(entrees[position].id, { details: 'version=9' });
      expect(await verifierJournal(db)).toEqual({ intact: false, total: 9001, anomalieIndex: position });
      await db.journal.update(entrees[position].id, { details: 'version=1' });
    }
  }, 60_000);

  it('continues the chain after the last of many entries', async () => {
    const db = nouvelleBase();
    const entrees = chaine(50);
    await db.journal.bulkAdd(entrees as unknown as Enregistrement[]);
    reglerSources({ maintenant: () => new Date('2026-01-01T00:00:00.024Z') });
    const suivante = await ajouterEntreeJournal(db, {
      utilisateur: 'awa',
      action: 'X',
      cible: 'y',
      details: 'z',
    });
    expect(suivante.hash_precedent).toBe(entrees[49].hash_courant);
    expect(suivante.ordre).toBe(51);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 51, anomalieIndex: null });
  });
});
