// @vitest-environment jsdom
// The home screen's figures over the real store: what they count, how a change reaches them
// without reading every table again, and where each line and each code leads.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import type { AccesDonnees } from '../../donnees/acces';
import { accesLocal } from '../../donnees/local';
import { tableParNom, type BaseTekvor } from '../../store/db';
import { lireEtatSauvegarde, noterEchecSauvegarde, noterSauvegardeReussie } from '../../store/etatSauvegarde';
import { espionnerLectures, nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement } from '../../store/records';
import { TableauDeBord } from './TableauDeBord';

// 15/12/2026 at 10:00, local time.
const MAINTENANT = new Date(2026, 11, 15, 10);
let db: BaseTekvor;
// One access per device, as the root keeps it across visits of the home screen.
let acces: AccesDonnees;

beforeEach(() => {
  db = nouvelleBase();
  acces = accesLocal(db, { utilisateur: 'proprio', formation: false });
});
afterEach(() => {
  cleanup();
  db.close();
});

async function ecrire(moduleId: string, valeurs: Record<string, unknown>) {
  const def = trouverModule(moduleId)!;
  return enregistrerEnregistrement(db, def.table, appliquerCalculs(def, valeurs), 'proprio');
}

const ticket = (numero: string, statut: string, depot: string, prix: number, verse: number, autres = {}) =>
  ecrire('module1', {
    numero_ticket: numero,
    date_depot: depot,
    nom_client: `Client ${numero}`,
    materiel_modele: 'PC portable',
    quantite: 1,
    prix_unitaire: prix,
    montant_verse: verse,
    statut,
    ...autres,
  });
const article = (code: string, stock: number, seuil: number) =>
  ecrire('module3', {
    code_article: code,
    designation: `Article ${code}`,
    stock_actuel: stock,
    seuil_alerte: seuil,
    prix_unitaire: 1000,
  });
const operation = (piece: string, date: string, mode: string, entree: number, sortie: number) =>
  ecrire('module5', {
    numero_piece: piece,
    date_operation: date,
    type_operation: 'Encaissement dépannage & réseau',
    libelle_operation: piece,
    mode_paiement: mode,
    montant_entree: entree,
    montant_sortie: sortie,
    statut: 'Validé',
  });

async function remplir() {
  await ticket('T-1', 'Diagnostic en cours', '10/12/2026', 10000, 10000);
  await ticket('T-2', 'Diagnostic en cours', '30/11/2026', 20000, 5000);
  await ticket('T-3', 'En atelier / Attente pièce', '14/12/2026', 8000, 8000);
  await ticket('T-4', 'Prêt à récupérer / Solde dû', '01/12/2026', 40000, 10000);
  await ticket('T-5', 'Restitué & Soldé (Garanti)', '01/11/2026', 5000, 0);
  await article('A-1', 2, 5);
  await article('A-2', 3, 3);
  await article('A-3', 9, 3);
  await operation('C-1', '15/12/2026', 'Espèces', 15000, 0);
  await operation('C-2', '15/12/2026', 'Wave', 7000, 0);
  await operation('C-3', '15/12/2026', 'Espèces', 0, 3000);
  await operation('C-4', '14/12/2026', 'Espèces', 99000, 0);
}

function monter(autres: Partial<Parameters<typeof TableauDeBord>[0]> = {}) {
  const ouvrirModule = vi.fn();
  const envoyerWhatsApp = vi.fn(async (_texte: string, _numero?: string, _parDefaut?: string) => ({
    ok: true,
    message: 'WhatsApp ouvert.',
  }));
  render(
    <FournisseurDonnees acces={acces}>
      <TableauDeBord
        profil={{ ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Central' }}
        ouvrirModule={ouvrirModule}
        maintenant={() => MAINTENANT}
        envoyerWhatsApp={envoyerWhatsApp}
        lireSauvegarde={() => lireEtatSauvegarde(db)}
        {...autres}
      />
    </FournisseurDonnees>,
  );
  return { ouvrirModule, envoyerWhatsApp };
}

const ligne = (cle: string) => document.querySelector<HTMLElement>(`[data-chiffre="${cle}"]`);
const nombre = (cle: string) => Number(ligne(cle)?.dataset.nombre);
const pret = () => waitFor(() => expect(document.querySelector('[data-pret="true"]')).not.toBeNull());

describe('the figures', () => {
  it('count what waits, what is owed, what runs out and today’s cash by mode', async () => {
    await remplir();
    await noterSauvegardeReussie(new Date(2026, 11, 11, 9), db);
    monter();
    await pret();
    expect([
      nombre('attente:Diagnostic en cours'),
      nombre('attente:En atelier / Attente pièce'),
      nombre('attente:Prêt à récupérer / Solde dû'),
    ]).toEqual([2, 1, 1]);
    const diagnostic = screen.getByRole('list', { name: 'Les plus anciens : Diagnostic en cours' });
    expect(
      within(diagnostic)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['T-2Client T-2attend depuis 15 jours', 'T-1Client T-1attend depuis 5 jours']);
    expect(nombre('creances')).toBe(3);
    expect(ligne('creances')?.textContent).toContain('50 000 FCFA');
    expect(nombre('stock')).toBe(2);
    expect([nombre('caisse:Espèces'), nombre('caisse:Wave'), nombre('caisse')]).toEqual([2, 1, 3]);
    expect(ligne('caisse')?.textContent).toBe('Total (3 opérations)+ 22 000 FCFA− 3 000 FCFA');
    expect(screen.getByTestId('age-sauvegarde').textContent).toBe('Dernière sauvegarde il y a 4 jours');
    expect(screen.getByText(/Plus de 3 jours sans sauvegarde/)).toBeTruthy();
  });

  it('says when the last automatic backup failed, and shows no backup block on a phone', async () => {
    await noterSauvegardeReussie(new Date(2026, 11, 15, 8), db);
    await noterEchecSauvegarde(new Date(2026, 11, 15, 9), 'Dossier de sauvegarde introuvable', db);
    monter();
    expect((await screen.findByRole('alert')).textContent).toBe(
      'La dernière sauvegarde automatique a échoué : Dossier de sauvegarde introuvable',
    );
    cleanup();
    monter({ lireSauvegarde: undefined });
    await pret();
    expect(screen.queryByRole('heading', { name: 'Sauvegarde' })).toBeNull();
  });
});

describe('kept current from the change feed', () => {
  it('re-reads only the records a change names, and follows a cash operation moved to another day', async () => {
    const lus = espionnerLectures(db, 'interventions_it');
    await remplir();
    // A workshop's history: most tickets handed back and paid.
    for (let i = 1; i <= 10; i++)
      await ticket(`R-${i}`, 'Restitué & Soldé (Garanti)', '01/10/2026', 1000, 1000);
    monter();
    await pret();
    const avant = { ...lus };
    // The first visit reads the open and owing tickets through their indexes, never all of them.
    expect(avant.entieres).toBe(0);
    expect(avant.parPlage).toBeGreaterThan(0);
    const t6 = await ticket('T-6', 'Diagnostic en cours', '15/12/2026', 3000, 0);
    await waitFor(() => expect(nombre('attente:Diagnostic en cours')).toBe(3));
    expect(nombre('creances')).toBe(4);
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      { ...t6, op_uuid: undefined, statut: 'Prêt à récupérer / Solde dû' },
      'proprio',
      false,
    );
    await waitFor(() => expect(nombre('attente:Prêt à récupérer / Solde dû')).toBe(2));
    expect(nombre('attente:Diagnostic en cours')).toBe(2);
    // Paid off and handed back: it leaves what waits and what is owed.
    const rendu = (await tableParNom(db, 'interventions_it').get(String(t6.id)))!;
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      appliquerCalculs(trouverModule('module1')!, {
        ...rendu,
        op_uuid: undefined,
        statut: 'Restitué & Soldé (Garanti)',
        montant_verse: 3000,
      }),
      'proprio',
      false,
    );
    await waitFor(() => expect(nombre('creances')).toBe(3));
    expect(nombre('attente:Prêt à récupérer / Solde dû')).toBe(1);
    // Never a whole read of the tickets, nor a read of their indexes after the first visit.
    expect(lus.entieres).toBe(0);
    expect(lus.parPlage).toBe(avant.parPlage);
    expect(lus.parCle).toBeGreaterThan(avant.parCle);

    const c5 = await operation('C-5', '15/12/2026', 'Airtel Money', 2000, 0);
    await waitFor(() => expect(nombre('caisse')).toBe(4));
    await enregistrerEnregistrement(
      db,
      'caisse_it',
      { ...c5, op_uuid: undefined, date_operation: '16/12/2026' },
      'proprio',
      false,
    );
    await waitFor(() => expect(nombre('caisse')).toBe(3));
    expect(ligne('caisse:Airtel Money')).toBeNull();
  });
});

describe('coming back home', () => {
  it('shows what changed while away by reading those records only', async () => {
    const lus = espionnerLectures(db, 'interventions_it');
    await remplir();
    monter();
    await pret();
    expect(nombre('attente:Diagnostic en cours')).toBe(2);
    cleanup();
    await ticket('T-9', 'Diagnostic en cours', '15/12/2026', 1000, 0);
    await operation('C-9', '15/12/2026', 'Espèces', 500, 0);
    // Reads the save made itself are counted before home shows again.
    const avant = { ...lus };
    monter();
    await waitFor(() => expect(nombre('attente:Diagnostic en cours')).toBe(3));
    await waitFor(() => expect(nombre('caisse:Espèces')).toBe(3));
    expect(lus.entieres).toBe(avant.entieres);
    expect(lus.parCle).toBe(avant.parCle + 1);
  });
});

describe('where the lines lead', () => {
  it.each([
    [
      'attente:En atelier / Attente pièce',
      'module1',
      { type: 'statut', statut: 'En atelier / Attente pièce' },
    ],
    ['creances', 'module1', { type: 'soldeDu' }],
    ['stock', 'module3', { type: 'stockBas' }],
    ['caisse:Wave', 'module5', { type: 'jour', date: '15/12/2026', mode: 'Wave' }],
    ['caisse', 'module5', { type: 'jour', date: '15/12/2026' }],
  ])('%s opens %s filtered', async (cle, moduleId, filtre) => {
    await remplir();
    const { ouvrirModule } = monter();
    await pret();
    await userEvent.setup().click(ligne(cle)!);
    expect(ouvrirModule).toHaveBeenCalledWith(moduleId, { type: 'filtre', filtre });
  });

  it('sends the ready message to the linked client’s phone, else to the default number', async () => {
    const client = await ecrire('module4', {
      code_client: 'CLI-1',
      nom_complet: 'Mme Okemba',
      telephone: '+242 06 123 45 67',
      quartier_zone: 'Centre',
      statut: 'Client ponctuel',
    });
    await ticket('T-7', 'Prêt à récupérer / Solde dû', '12/12/2026', 30000, 10000, { client_id: client.id });
    await ticket('T-8', 'Prêt à récupérer / Solde dû', '13/12/2026', 30000, 30000);
    const { envoyerWhatsApp } = monter({
      profil: { ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Central', whatsappParDefaut: '242050000000' },
    });
    await pret();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Prévenir par WhatsApp : T-7' }));
    await waitFor(() => expect(envoyerWhatsApp).toHaveBeenCalledTimes(1));
    expect(envoyerWhatsApp).toHaveBeenLastCalledWith(
      expect.stringContaining('Reste à régler au retrait : 20 000 FCFA.'),
      '+242 06 123 45 67',
      '242050000000',
    );
    expect(envoyerWhatsApp.mock.lastCall![0]).toContain('votre appareil est prêt');
    await user.click(screen.getByRole('button', { name: 'Prévenir par WhatsApp : T-8' }));
    await waitFor(() => expect(envoyerWhatsApp).toHaveBeenCalledTimes(2));
    expect(envoyerWhatsApp).toHaveBeenLastCalledWith(
      expect.stringContaining('Tout est réglé'),
      undefined,
      '242050000000',
    );
    expect(await screen.findByText('WhatsApp ouvert.')).toBeTruthy();
  });
});

describe('a code typed or scanned', () => {
  it('opens the ticket or the article with that code, and says when none has it', async () => {
    await remplir();
    // Handed back and paid: not among the records the figures hold, yet its code opens it.
    const rendu = await ticket('T-7', 'Restitué & Soldé (Garanti)', '02/11/2026', 5000, 5000);
    const { ouvrirModule } = monter();
    await pret();
    const user = userEvent.setup();
    const champ = screen.getByLabelText('Scanner ou saisir un code');
    await user.type(champ, ' t-3 {Enter}');
    await waitFor(() =>
      expect(ouvrirModule).toHaveBeenLastCalledWith('module1', { type: 'fiche', id: expect.any(String) }),
    );
    await waitFor(() => expect((champ as HTMLInputElement).value).toBe(''));
    await user.type(champ, 'T-7{Enter}');
    await waitFor(() =>
      expect(ouvrirModule).toHaveBeenLastCalledWith('module1', { type: 'fiche', id: rendu.id }),
    );
    await user.type(champ, 'A-2{Enter}');
    await waitFor(() =>
      expect(ouvrirModule).toHaveBeenLastCalledWith('module3', { type: 'fiche', id: expect.any(String) }),
    );
    await user.type(champ, 'ZZ-404{Enter}');
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Aucun ticket ni article ne porte le code « ZZ-404 ».',
    );
    expect(ouvrirModule).toHaveBeenCalledTimes(3);
    // What was typed stays, to be corrected.
    expect((champ as HTMLInputElement).value).toBe('ZZ-404');
  });

  it('takes a fast burst ending with Enter while no input has the focus, and leaves slow typing alone', async () => {
    await remplir();
    const scanne = await ticket('INT-2026-0009', 'Diagnostic en cours', '15/12/2026', 1000, 0);
    const { ouvrirModule } = monter();
    await pret();
    let instant = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => instant);
    const bouton = ligne('stock')!;
    bouton.focus();
    const taper = (cible: HTMLElement, texte: string, pas: number) => {
      let enterPasse = true;
      for (const key of [...texte, 'Enter']) {
        instant += pas;
        enterPasse = fireEvent.keyDown(cible, { key });
      }
      return enterPasse;
    };
    // A person typing on the keyboard: nothing opens.
    taper(bouton, 'INT-2026-0009', 200);
    expect(ouvrirModule).not.toHaveBeenCalled();
    // The scanner: the Enter is taken, not handed to the focused button.
    expect(taper(bouton, 'int-2026-0009', 8)).toBe(false);
    await waitFor(() =>
      expect(ouvrirModule).toHaveBeenLastCalledWith('module1', { type: 'fiche', id: scanne.id }),
    );
    // Into an input, the keys are the input's own.
    taper(screen.getByLabelText('Scanner ou saisir un code'), 'INT-2026-0009', 8);
    expect(ouvrirModule).toHaveBeenCalledTimes(1);
    vi.restoreAllMocks();
  });
});
