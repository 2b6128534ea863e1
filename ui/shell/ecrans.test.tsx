// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { VERSION_APPLICATION } from '../domain/application';
import { MODULES } from '../domain/definitions';
import { ajouterEntreeJournal } from '../store/journal';
import { Aide } from './Aide';
import { APropos } from './APropos';
import { Journal } from './Journal';
import { nouvelleBase } from './outils-test';

afterEach(cleanup);

describe('help screen', () => {
  it('lists the required fields and the document of each module tab, and opens the module', async () => {
    const u = userEvent.setup();
    const ouvrirModule = vi.fn();
    render(<Aide ouvrirModule={ouvrirModule} ouvrirFormation={() => {}} />);
    expect(screen.getAllByRole('tab').map((t) => t.textContent?.trim())).toEqual([
      'Prise en main',
      ...MODULES.map((m) => m.nomCourt),
    ]);
    expect(
      screen.getByRole('heading', { name: '1. Travail 100 % hors ligne et données locales' }),
    ).toBeTruthy();
    await u.click(screen.getByRole('tab', { name: /Tickets & Interventions/ }));
    expect(screen.getByText(/^Renseignez les champs obligatoires/).textContent).toBe(
      'Renseignez les champs obligatoires : N° ticket / bon, Date dépôt / inter., Date restitution, Client / TPE, Nature prestation, Équipement / Modèle, Postes / Qté, Prix unitaire, Montant reçu, Paiement, État ticket.',
    );
    await u.click(screen.getByRole('tab', { name: /Clients & Parcs PC/ }));
    const panneau = screen.getByRole('tabpanel');
    expect(within(panneau).getByText(/^Objet géré/).textContent).toBe(
      'Objet géré : Client / Parc PC · Document associé : Répertoire officiel des clients TPE, parcs informatiques et grossistes IT A4.',
    );
    await u.click(within(panneau).getByRole('button', { name: /^Ouvrir Répertoire/ }));
    expect(ouvrirModule).toHaveBeenCalledWith('module4');
  });

  it('falls back to the first four labels and "Document A4" for a module without required fields or documents', async () => {
    const u = userEvent.setup();
    const nu = {
      ...MODULES[1],
      id: 'moduleX',
      nomCourt: 'Nu',
      documents: [],
      champs: MODULES[1].champs.map((c) => ({ ...c, obligatoire: false })),
    };
    render(<Aide ouvrirModule={() => {}} ouvrirFormation={() => {}} modules={[nu]} />);
    await u.click(screen.getByRole('tab', { name: /Nu/ }));
    const premiers = nu.champs
      .slice(0, 4)
      .map((c) => c.libelle)
      .join(', ');
    expect(screen.getByText(/^Renseignez/).textContent).toBe(
      `Renseignez les champs obligatoires : ${premiers}.`,
    );
    expect(screen.getByText(/^Objet géré/).textContent).toContain('Document associé : Document A4.');
  });

  it('the about screen names the public version', () => {
    render(<APropos />);
    expect(screen.getByRole('heading').textContent).toBe('À propos — TEKVOR Atelix Pro');
    // The version is the build's (see versionProjet.test.ts).
    expect(screen.getByText(`Version publique : ${VERSION_APPLICATION}`)).toBeTruthy();
    expect(VERSION_APPLICATION).toMatch(/^\d+\.\d+\.\d+$/);
  });
});

describe('journal screen', () => {
  it('shows the 80 newest entries in five columns and reports the chain check', async () => {
    const db = nouvelleBase();
    for (let i = 0; i < 82; i++)
      await ajouterEntreeJournal(db, {
        utilisateur: 'patron',
        action: 'CREATION',
        cible: `t:${i}`,
        details: 'version=1',
      });
    const u = userEvent.setup();
    function Ecran() {
      const [resultat, setResultat] = useState('');
      return <Journal db={db} resultat={resultat} setResultat={setResultat} />;
    }
    render(<Ecran />);
    await screen.findByText('t:81');
    const lignes = screen.getAllByRole('row');
    expect(lignes).toHaveLength(81);
    expect(
      within(lignes[0])
        .getAllByRole('columnheader')
        .map((c) => c.textContent),
    ).toEqual(['Horodatage UTC', 'Utilisateur', 'Action', 'Cible', 'Empreinte']);
    const cellules = within(lignes[1])
      .getAllByRole('cell')
      .map((c) => c.textContent);
    expect(cellules[0]).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    expect(cellules.slice(1, 4)).toEqual(['patron', 'CREATION', 't:81']);
    expect(cellules[4]).toMatch(/^[0-9a-f]{12}$/);
    expect(screen.queryByText('t:1')).toBeNull();
    await u.click(screen.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }));
    expect((await screen.findByRole('status')).textContent).toBe('Chaîne SHA-256 intacte (82 entrées).');
    const [cinquieme] = (await db.journal.orderBy('[horodatage+ordre]').offset(5).limit(1).toArray()) as {
      id: string;
    }[];
    await db.journal.update(cinquieme.id, { details: 'version=9' });
    await u.click(screen.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }));
    expect((await screen.findByText(/^Anomalie/)).textContent).toBe("Anomalie détectée à l'index 5.");
    await db.delete();
  });
});
