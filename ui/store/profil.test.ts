import { describe, expect, it, vi } from 'vitest';
import { superposerProfil } from '../domain/profilStructure';
import { lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { chargerProfil, enregistrerProfil } from './profil';

horlogeParTest();

describe('saving the company profile', () => {
  it('writes the row and one MAJ_PARAMETRES entry that keeps the chain intact', async () => {
    const db = nouvelleBase();
    const profil = {
      ...superposerProfil({}),
      nomOrganisme: 'Atelier Mpila',
      logoDataUrl: 'data:image/png;base64,AA',
    };
    await enregistrerProfil(db, profil, 'jean');
    await enregistrerProfil(db, { ...profil, villeSignature: 'Pointe-Noire' }, '');

    expect(await chargerProfil(db)).toMatchObject({
      nomOrganisme: 'Atelier Mpila',
      villeSignature: 'Pointe-Noire',
      logoDataUrl: 'data:image/png;base64,AA',
      devise: 'FCFA',
    });
    const entrees = await lireEntreesRecentes(db);
    expect(entrees.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['proprietaire', 'MAJ_PARAMETRES', 'structure', 'Atelier Mpila'],
      ['jean', 'MAJ_PARAMETRES', 'structure', 'Atelier Mpila'],
    ]);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 2, anomalieIndex: null });
  });

  it('saves an empty business name unchanged', async () => {
    const db = nouvelleBase();
    await enregistrerProfil(db, { ...superposerProfil({}), nomOrganisme: '' }, 'jean');
    expect((await chargerProfil(db)).nomOrganisme).toBe('');
  });

  it('writes nothing when the journal entry cannot be appended', async () => {
    const db = nouvelleBase();
    await enregistrerProfil(db, { ...superposerProfil({}), nomOrganisme: 'Avant' }, 'jean');
    vi.spyOn(db.journal, 'bulkAdd').mockRejectedValueOnce(new Error('disque plein'));
    await expect(
      enregistrerProfil(db, { ...superposerProfil({}), nomOrganisme: 'Après' }, 'jean'),
    ).rejects.toThrow('disque plein');
    expect((await chargerProfil(db)).nomOrganisme).toBe('Avant');
    expect(await db.journal.count()).toBe(1);
  });
});
