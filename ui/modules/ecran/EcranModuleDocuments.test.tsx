// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { permissionsRole } from '../../domain/roles';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { CLE_ALIGNEMENT } from '../../documents/alignement';
import { CLE_ORIENTATION } from '../../documents/orientation';
import { ouvrirBase, type BaseTekvor } from '../../store/db';
import { genererExemples } from '../../store/records';
import { stockageMemoire } from '../../store/stockage';
import { rappelsEcranModule } from './outils-test';
import type { DescriptionDocument } from '../../documents/types';
import { accesLocal } from '../../donnees/local';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { EcranModule } from './EcranModule';
import { oublierVues } from './memoireVues';
import type { ServicesModule } from './servicesModule';

const m1 = trouverModule('module1')!;
let numeroBase = 0;
let db: BaseTekvor;
let stockage: ReturnType<typeof stockageMemoire>;
let donnees: Map<string, string>;

beforeEach(() => {
  db = ouvrirBase(`ecran-documents-${++numeroBase}`);
  stockage = stockageMemoire();
  donnees = stockage.contenu;
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});

afterEach(() => {
  cleanup();
  db.close();
});

function monter() {
  const services = {
    stockage,
    maintenant: () => new Date(2026, 11, 1, 10, 0, 0),
    enregistrerFichier: vi.fn(async (nom: string) => ({
      ok: true,
      chemin: nom,
      message: `Fichier « ${nom} » téléchargé.`,
    })),
    rendrePdf: vi.fn(async (_d: DescriptionDocument) => 'JVBERi0='),
    imprimer: vi.fn(async () => ({ ok: true, message: "Boîte d'impression ouverte." })),
    envoyerWhatsApp: vi.fn(async (_texte: string, _numero?: string, _parDefaut?: string) => ({
      ok: true,
      message: 'ouvert',
      url: 'https://wa.me/',
    })),
    partagerFichier: vi.fn(async () => ({ ok: true, message: 'Partagé.' })),
  } satisfies Partial<ServicesModule>;
  const rappels = rappelsEcranModule();
  const user = userEvent.setup();
  render(
    <FournisseurDonnees acces={accesLocal(db, { utilisateur: 'proprio', formation: false })}>
      <EcranModule
        definition={m1}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: 'proprietaire' }}
        permissions={permissionsRole('proprietaire')}
        devise="FCFA"
        structure={{
          ...PROFIL_PAR_DEFAUT,
          nomOrganisme: 'Atelier Mpila',
          whatsappParDefaut: '+242 06 555 44 33',
        }}
        formation={false}
        services={services}
        {...rappels}
      />
    </FournisseurDonnees>,
  );
  return { user, services };
}

const bascule = () => screen.getByRole('button', { name: /^Alignement/ });
const barre = () => screen.getByRole('region', { name: 'Alignement du tableau' });
const entete = (nom: RegExp) => screen.getByRole('button', { name: nom });
const cellules = (ligne: number) => screen.getAllByRole('row')[ligne].querySelectorAll('td.cellule-bureau');

describe('alignment toolbar', () => {
  it('with nothing selected, "Confort" sets the table density and the toggle then counts it', async () => {
    const { user } = monter();
    await screen.findByText(/Aucun élément enregistré/);
    await user.click(bascule());
    expect(within(barre()).getByText('Cliquez sur une cellule du tableau')).toBeTruthy();
    expect((within(barre()).getByRole('button', { name: 'Droite' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    await user.click(within(barre()).getByRole('button', { name: 'Confort' }));
    expect(bascule().textContent).toBe('Alignement (1)');
    expect(JSON.parse(donnees.get(CLE_ALIGNEMENT)!).module1.densiteGlobale).toBe('confort');
  });

  it('stores a cell choice on the cell and a header choice on its whole column', async () => {
    await genererExemples(db, 'proprio');
    const { user } = monter();
    await screen.findByText('3 éléments (exemples)');
    expect(entete(/^N° ticket/).title).toBe('Cliquer pour trier (double-clic pour aligner)');
    // Turning on picks the first row's first column.
    await user.click(bascule());
    expect(within(barre()).getByText('Ligne 1 · N° ticket / bon')).toBeTruthy();
    await user.click(within(barre()).getByRole('button', { name: 'Droite' }));
    expect(bascule().textContent).toBe('Alignement (1)');
    expect((cellules(1)[0] as HTMLElement).style.textAlign).toBe('right');
    expect((cellules(2)[0] as HTMLElement).style.textAlign).toBe('center');

    // A click on a header chooses the column, with the scope "Colonne".
    expect(entete(/^N° ticket/).title).toBe('Cliquer pour aligner cette colonne');
    await user.click(entete(/^N° ticket/));
    expect(within(barre()).getByText('En-tête · N° ticket / bon')).toBeTruthy();
    expect(within(barre()).getByRole('button', { name: 'Colonne' }).getAttribute('aria-pressed')).toBe(
      'true',
    );
    await user.click(within(barre()).getByRole('button', { name: 'Gauche' }));
    await user.click(within(barre()).getByRole('button', { name: 'Bas' }));
    expect(bascule().textContent).toBe('Alignement (2)');
    // The column's choice reaches every other cell and the header; the cell keeps its own.
    expect((cellules(2)[0] as HTMLElement).style.textAlign).toBe('left');
    expect((cellules(2)[0] as HTMLElement).style.verticalAlign).toBe('bottom');
    expect((cellules(1)[0] as HTMLElement).style.textAlign).toBe('right');
    expect((entete(/^N° ticket/).closest('th') as HTMLElement).style.textAlign).toBe('left');

    // While the toolbar is on, a click on a cell chooses it instead of opening the record.
    await user.click(cellules(3)[1] as HTMLElement);
    expect(within(barre()).getByText(/^Ligne 3 · /)).toBeTruthy();
    expect(screen.queryByRole('article')).toBeNull();

    await user.click(within(barre()).getByRole('button', { name: 'Réinitialiser' }));
    expect(bascule().textContent).toBe('Alignement');
    expect((cellules(1)[0] as HTMLElement).style.textAlign).toBe('center');
  });

  it('turns on with the header chosen when a header is double-clicked', async () => {
    await genererExemples(db, 'proprio');
    const { user } = monter();
    await screen.findByText('3 éléments (exemples)');
    await user.dblClick(entete(/^Client/));
    expect(within(barre()).getByText(/^En-tête · Client/)).toBeTruthy();
  });
});

describe('module screen documents', () => {
  it('opens the list in the A4 viewer, stores Paysage and closes on Escape without passing it on', async () => {
    donnees.set(CLE_ORIENTATION, JSON.stringify({ liste: 'portrait' }));
    await genererExemples(db, 'proprio');
    const { user } = monter();
    await screen.findByText('3 éléments (exemples)');
    await user.click(screen.getByRole('button', { name: 'Aperçu' }));
    const dialogue = screen.getByRole('dialog', { name: `Visualiseur PDF A4 : État — ${m1.nom}` });
    expect(within(dialogue).getByText('Page 1 / 1')).toBeTruthy();
    const colonnesPortrait = dialogue.querySelectorAll('.feuille-tableau th').length;
    await user.click(within(dialogue).getByRole('radio', { name: 'Paysage' }));
    expect(JSON.parse(donnees.get(CLE_ORIENTATION)!).liste).toBe('landscape');
    expect(dialogue.querySelectorAll('.feuille-tableau th').length).toBeGreaterThan(colonnesPortrait);
    expect(within(dialogue).getByText('TOTAL (3)')).toBeTruthy();

    const derriere = vi.fn();
    window.addEventListener('keydown', derriere);
    await user.keyboard('{Escape}');
    window.removeEventListener('keydown', derriere);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(derriere).not.toHaveBeenCalled();
  });

  it('exports the selection in the list orientation and says where it went', async () => {
    await genererExemples(db, 'proprio');
    const { user, services } = monter();
    await screen.findByText('3 éléments (exemples)');
    await user.click(screen.getByRole('checkbox', { name: 'Tout sélectionner' }));
    await user.click(screen.getByRole('button', { name: 'Exporter PDF sélection' }));
    await screen.findByText(
      /^Fichier « module1-landscape-\d+\.pdf » téléchargé\. \(Paysage \(A4 horizontal\)\)$/,
    );
    const desc = services.rendrePdf.mock.calls[0][0];
    expect(desc.titre).toBe(`${m1.nom} — Sélection`);
    expect(desc.lignes).toHaveLength(3);
  });

  it('gives the blank form the list orientation chosen during this visit', async () => {
    const { user, services } = monter();
    await screen.findByText(/Aucun élément enregistré/);
    await user.click(screen.getByRole('button', { name: 'Fiche vierge' }));
    await screen.findByText(/fiche-vierge-module1-landscape\.pdf/);
    await user.click(screen.getByRole('radio', { name: 'Portrait' }));
    await user.click(screen.getByRole('button', { name: 'Fiche vierge' }));
    await screen.findByText(/fiche-vierge-module1-portrait\.pdf/);
    expect(services.enregistrerFichier).toHaveBeenCalledTimes(2);
  });

  it('sends the record summary by WhatsApp and prints the record sheet from the record view', async () => {
    await genererExemples(db, 'proprio');
    const { user, services } = monter();
    await screen.findByText('3 éléments (exemples)');
    await user.click(screen.getAllByRole('button', { name: 'Ouvrir' })[0]);
    await user.click(screen.getByRole('button', { name: 'WhatsApp' }));
    await screen.findByText('WhatsApp ouvert avec le récapitulatif de la fiche.');
    expect(String(services.envoyerWhatsApp.mock.calls[0][0])).toMatch(/^\*Atelier Mpila — /);
    // The owner's own default number, never one written in the code.
    expect(services.envoyerWhatsApp.mock.calls[0][2]).toBe('+242 06 555 44 33');
    await user.click(screen.getByRole('button', { name: 'Imprimer' }));
    await screen.findByText(/^Boîte d'impression ouverte\. \(Portrait \(A4 vertical\)\)$/);
    expect(services.imprimer).toHaveBeenCalledTimes(1);
  });
});
