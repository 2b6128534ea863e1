// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MODULES } from '../../domain/definitions';
import { resultatApresTentative } from '../../domain/formation';
import type { BaseTekvor } from '../../store/db';
import { nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement } from '../../store/records';
import { superposerProfil } from '../../domain/profilStructure';
import { EcranFormation } from './EcranFormation';
import type { SortiesTitre } from './telechargerTitre';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const APPRENANT = 'Awa Mbemba';

/** Stores a result with `bonnes` right answers for each listed module. */
async function resultats(db: BaseTekvor, bonnes: Record<string, number>) {
  for (const [moduleId, k] of Object.entries(bonnes))
    await db.formation.put({
      ...resultatApresTentative(undefined, APPRENANT, moduleId, k, new Date('2026-12-10T10:00:00Z')),
    });
}

const PROFIL = superposerProfil({
  nomOrganisme: 'Atelier Mpila Informatique',
  signataireNom: 'Grâce Okemba',
});

function afficher(db: BaseTekvor, sorties?: SortiesTitre, nomTitulaire?: string) {
  const demarrerFormation = vi.fn();
  render(
    <EcranFormation
      db={db}
      apprenant={APPRENANT}
      nomTitulaire={nomTitulaire}
      profil={PROFIL}
      demarrerFormation={demarrerFormation}
      sorties={sorties}
    />,
  );
  return demarrerFormation;
}

describe('training screen', () => {
  it('counts training records per module and asks the root to practise a module', async () => {
    const db = nouvelleBase();
    const table = MODULES[2].table;
    await enregistrerEnregistrement(db, table, { designation: 'SSD' }, 'awa', true);
    await enregistrerEnregistrement(db, table, { designation: 'RAM' }, 'awa', true);
    await enregistrerEnregistrement(db, table, { designation: 'Réel' }, 'awa', false);
    const demarrer = afficher(db);
    const carte = screen.getByRole('article', { name: MODULES[2].nom });
    await within(carte).findByText(/Fiches d'entraînement créées : 2 ·/);
    await userEvent.click(within(carte).getByRole('button', { name: "S'entraîner en mode formation" }));
    expect(demarrer).toHaveBeenCalledWith('module3');
  });

  it('shows the diploma only when all five modules are passed, with a new reference at each opening', async () => {
    const db = nouvelleBase();
    await resultats(db, { module1: 5, module2: 4, module3: 4, module4: 4, module5: 3 });
    afficher(db);
    await screen.findByText(/Progression : 4 module\(s\) réussi\(s\) sur 5/);
    expect(screen.queryByText('Diplôme officiel TEKVOR de fin de formation acquis')).toBeNull();
    cleanup();

    await resultats(db, { module5: 4 });
    afficher(db);
    await screen.findByText('Diplôme officiel TEKVOR de fin de formation acquis');
    expect(screen.getByText('Tous les 5 modules ont atteint le seuil de 14/20.')).toBeTruthy();
    const u = userEvent.setup();
    const references: string[] = [];
    for (const ms of [1_765_000_001_111, 1_765_000_002_222]) {
      vi.spyOn(Date, 'now').mockReturnValue(ms);
      await u.click(screen.getByRole('button', { name: 'Ouvrir le diplôme officiel TEKVOR' }));
      const dialogue = screen.getByRole('dialog', { name: 'Diplôme officiel TEKVOR' });
      references.push(within(dialogue).getByText(/^Réf\. : /).textContent ?? '');
      await u.click(within(dialogue).getByRole('button', { name: 'Fermer' }));
    }
    expect(references).toEqual(['Réf. : DIPL-ATLX-1111', 'Réf. : DIPL-ATLX-2222']);
  });

  it('puts the save message, or a plain one, on the screen after the download', async () => {
    const db = nouvelleBase();
    await resultats(db, { module1: 4 });
    const enregistrerFichier = vi.fn(async () => ({ ok: true, message: '' }));
    afficher(db, { creerPdfBase64: async () => 'JVBERi0=', enregistrerFichier });
    const u = userEvent.setup();
    await u.click(await screen.findByRole('button', { name: 'Certificat officiel' }));
    const dialogue = screen.getByRole('dialog', { name: 'Certificat de réussite TEKVOR' });
    expect(within(dialogue).getByText('Réussite : 10/12/2026')).toBeTruthy();
    await u.click(within(dialogue).getByRole('button', { name: 'Télécharger en PDF officiel' }));
    await screen.findByText('Titre PDF généré.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(enregistrerFichier).toHaveBeenCalledWith(
      expect.stringMatching(/^Certificat-TEKVOR-CERT-ATLX-MODULE1-\d{4}\.pdf$/),
      'application/pdf',
      'JVBERi0=',
      false,
    );
  });

  it('keeps the answers and stores nothing while a question is unanswered, and clears them on cancel', async () => {
    const db = nouvelleBase();
    afficher(db);
    const u = userEvent.setup();
    const carte = await screen.findByRole('article', { name: MODULES[0].nom });
    await u.click(within(carte).getByRole('button', { name: "Passer l'évaluation (/20)" }));
    const formulaire = screen.getByRole('form');
    await u.click(within(formulaire).getAllByRole('radio')[0]);
    await u.click(within(formulaire).getByRole('button', { name: 'Corriger et noter (/20)' }));
    // Said by the button, inside the evaluation, and the keyboard goes to the first question left.
    const alerte = await within(formulaire).findByRole('alert');
    expect(alerte.textContent).toBe(
      "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
    );
    expect(document.activeElement).toBe(within(formulaire).getAllByRole('radio')[3]);
    expect((within(formulaire).getAllByRole('radio')[0] as HTMLInputElement).checked).toBe(true);
    expect(await db.formation.count()).toBe(0);
    await u.click(within(formulaire).getByRole('button', { name: 'Annuler' }));
    expect(screen.queryByRole('form')).toBeNull();
    await u.click(within(carte).getByRole('button', { name: "Passer l'évaluation (/20)" }));
    expect(screen.getAllByRole('radio').some((r) => (r as HTMLInputElement).checked)).toBe(false);
  });

  it('makes the title out to the suggested name, which the owner can correct before the PDF', async () => {
    const db = nouvelleBase();
    await resultats(db, { module1: 4 });
    const creerPdfBase64 = vi.fn(async () => 'JVBERi0=');
    afficher(
      db,
      { creerPdfBase64, enregistrerFichier: async () => ({ ok: true, message: 'ok' }) },
      'Grâce Okemba',
    );
    const u = userEvent.setup();
    await u.click(await screen.findByRole('button', { name: 'Certificat officiel' }));
    const dialogue = screen.getByRole('dialog', { name: 'Certificat de réussite TEKVOR' });
    const champ = within(dialogue).getByRole('textbox', { name: 'Nom porté sur le titre' });
    expect((champ as HTMLInputElement).value).toBe('Grâce Okemba');
    expect(within(dialogue).getByText(/^Atelier Mpila Informatique certifie que Grâce Okemba/)).toBeTruthy();
    await u.clear(champ);
    await u.type(champ, 'Grâce Okemba Mabiala');
    expect(within(dialogue).getByText('Grâce Okemba Mabiala')).toBeTruthy();
    await u.click(within(dialogue).getByRole('button', { name: 'Télécharger en PDF officiel' }));
    await screen.findByText('ok');
    expect(JSON.stringify(creerPdfBase64.mock.calls[0])).toContain('Grâce Okemba Mabiala');
  });
});
