// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { permissionsRole } from '../../domain/roles';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement, genererExemples, supprimerEnregistrements } from '../../store/records';
import { trouverModule } from '../../domain/definitions';
import type { AccesDonnees } from '../../donnees/acces';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { creerDiffusion } from '../../donnees/diffusion';
import { accesLocal } from '../../donnees/local';
import { EcranModule } from './EcranModule';
import type { Enregistrement } from '../../domain/definition';
import { MESSAGE_FICHE_SUPPRIMEE } from './useFicheSuivie';
import type { ServicesModule } from './servicesModule';
import { oublierVues } from './memoireVues';
import { stockageMemoire } from '../../store/stockage';
import { rappelsEcranModule } from './outils-test';

const m1 = trouverModule('module1')!;
let numeroBase = 0;
let db: BaseTekvor;
let stockage: ReturnType<typeof stockageMemoire>;

beforeEach(() => {
  db = ouvrirBase(`ecran-module-${++numeroBase}`);
  stockage = stockageMemoire();
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});

afterEach(async () => {
  cleanup();
  db.close();
});

/** The screen over the store's access, or over the access `adapter` makes of it. */
function monter(
  role = 'proprietaire',
  autres: Partial<ServicesModule> = {},
  adapter: (local: AccesDonnees) => AccesDonnees = (local) => local,
) {
  const rappels = rappelsEcranModule();
  const enregistrerFichier = vi.fn(async (nom: string) => ({
    ok: true,
    chemin: nom,
    message: `Fichier « ${nom} » téléchargé.`,
  }));
  const services: Partial<ServicesModule> = {
    stockage,
    enregistrerFichier,
    maintenant: () => new Date(2026, 11, 1, 10, 0, 0),
    ...autres,
  };
  const user = userEvent.setup();
  const acces = adapter(accesLocal(db, { utilisateur: 'proprio', formation: false }));
  const vue = render(
    <FournisseurDonnees acces={acces}>
      <EcranModule
        definition={m1}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role }}
        permissions={permissionsRole(role)}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT }}
        formation={false}
        services={services}
        {...rappels}
      />
    </FournisseurDonnees>,
  );
  return { user, rappels, enregistrerFichier, ...vue };
}

const lignesListe = () => screen.getAllByRole('row').slice(1);
const champ = (nom: RegExp | string) => screen.getByLabelText(nom);

async function remplirTicket(user: ReturnType<typeof userEvent.setup>, client: string) {
  await user.type(champ(/^Client \/ TPE/), client);
  await user.type(champ(/^Équipement \/ Modèle/), 'HP ProBook 450');
  await user.type(champ(/^Postes \/ Qté/), '4');
  await user.type(champ(/^Prix unitaire/), '25000');
  await user.type(champ(/^Montant reçu/), '60000');
}

describe('module screen', () => {
  it('creates, edits, searches and deletes a ticket', async () => {
    const { user, rappels } = monter();
    await screen.findByText(
      'Aucun élément enregistré dans Tickets de dépannage PC, interventions réseau, ventes et règlements.',
    );

    await user.click(screen.getByRole('button', { name: 'Ajouter Ticket IT' }));
    expect(screen.getByRole('heading', { name: 'Enregistrer — Ticket IT' })).toBeTruthy();
    expect((champ(/^N° ticket \/ bon/) as HTMLInputElement).value).toMatch(/^INT-2026-\d{4}$/);
    expect((champ(/^Total facture/) as HTMLInputElement).value).toBe('0 FCFA');
    await remplirTicket(user, 'Cabinet Mavoungou');
    expect((champ(/^Total facture/) as HTMLInputElement).value).toBe('100 000 FCFA');
    expect((champ(/^Solde à payer/) as HTMLInputElement).value).toBe('40 000 FCFA');
    expect(rappels.surSale).toHaveBeenLastCalledWith(true);

    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    await screen.findByText('Enregistrement créé avec succès.');
    // The message shows before the list is read again; the form closes after that.
    await waitFor(() => expect(rappels.surSale).toHaveBeenLastCalledWith(false));
    expect(rappels.surDonneesModifiees).toHaveBeenCalled();
    expect(screen.getByText('1 élément')).toBeTruthy();
    expect(stockage.contenu.size).toBe(0);
    const [stocke] = await tableParNom(db, m1.table).toArray();
    expect([stocke.nom_client, stocke.montant_total, stocke.reste_a_payer, stocke.est_exemple]).toEqual([
      'Cabinet Mavoungou',
      100000,
      40000,
      false,
    ]);

    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    expect(screen.getByRole('heading', { name: 'Modifier — Ticket IT' })).toBeTruthy();
    await user.clear(champ(/^Client \/ TPE/));
    await user.type(champ(/^Client \/ TPE/), 'Pharmacie du Plateau{Enter}');
    await screen.findByText('Modifications enregistrées.');
    expect((await tableParNom(db, m1.table).get(String(stocke.id)))?.version_enregistrement).toBe(2);

    await user.type(screen.getByRole('searchbox', { name: `Rechercher dans ${m1.nom}` }), 'plateau');
    expect(lignesListe()).toHaveLength(1);
    await user.clear(screen.getByRole('searchbox'));
    await user.type(screen.getByRole('searchbox'), 'mavoungou');
    await screen.findByText('Aucun résultat ne correspond à votre recherche ou à vos filtres.');
    await user.click(screen.getByRole('button', { name: 'Effacer les filtres' }));

    await user.click(screen.getByRole('checkbox', { name: `Sélectionner ${String(stocke.numero_ticket)}` }));
    await user.click(screen.getByRole('button', { name: 'Supprimer (1)' }));
    const dialogue = screen.getByRole('dialog', { name: 'Confirmer la suppression' });
    expect(dialogue.textContent).toContain(
      'Voulez-vous supprimer définitivement 1 élément(s) sélectionné(s) ?',
    );
    await user.click(within(dialogue).getByRole('button', { name: 'Confirmer la suppression' }));
    await screen.findByText('1 élément(s) supprimé(s) définitivement.');
    expect(await tableParNom(db, m1.table).count()).toBe(0);
    expect(screen.queryByRole('region', { name: 'Sélection' })).toBeNull();
  }, 30_000);

  it('blocks an invalid save with messages under the fields and keeps the input', async () => {
    const { user } = monter();
    await user.click(await screen.findByRole('button', { name: 'Ajouter Ticket IT' }));
    await user.clear(champ(/^Date dépôt/));
    await user.type(champ(/^Date dépôt/), '31022026');
    await user.click(champ(/^Montant reçu/));
    await user.paste('-500');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByText('Le champ « Client / TPE » est obligatoire.')).toBeTruthy();
    expect(screen.getAllByText("La date 31/02/2026 n'existe pas dans le calendrier.").length).toBeGreaterThan(
      0,
    );
    expect(screen.getByText('Le champ « Montant reçu » ne peut pas être négatif.')).toBeTruthy();
    expect(await tableParNom(db, m1.table).count()).toBe(0);
    expect((champ(/^Date dépôt/) as HTMLInputElement).value).toBe('31/02/2026');
  });

  it('asks before leaving a dirty form and gives the abandoned input back on the next "+"', async () => {
    const { user, rappels } = monter();
    await user.click(await screen.findByRole('button', { name: 'Ajouter Ticket IT' }));
    await user.type(champ(/^Client \/ TPE/), 'École Saint-Joseph');
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    const dialogue = screen.getByRole('dialog', { name: 'Modifications non enregistrées' });
    await user.click(within(dialogue).getByRole('button', { name: 'Continuer la saisie' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    // The root's back closes the dialog first, then asks again.
    const retour = rappels.enregistrerRetour.mock.calls.at(-1)![0] as () => boolean;
    await user.click(screen.getByRole('button', { name: 'Annuler' }));
    let gere = false;
    await waitFor(() => {
      gere = retour();
    });
    expect(gere).toBe(true);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    await user.click(screen.getByRole('button', { name: 'Retour à la liste' }));
    await user.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Abandonner' }));
    expect(screen.getByRole('button', { name: 'Ajouter Ticket IT' })).toBeTruthy();
    expect(rappels.surSale).toHaveBeenLastCalledWith(false);

    await user.click(screen.getByRole('button', { name: 'Ajouter Ticket IT' }));
    expect((champ(/^Client \/ TPE/) as HTMLInputElement).value).toBe('École Saint-Joseph');
    expect((champ(/^N° ticket/) as HTMLInputElement).value).toMatch(/^INT-2026-/);
  });

  it('shows the examples with their badges, indicators and the examples counter', async () => {
    await genererExemples(db, 'proprio');
    monter();
    await screen.findByText('3 éléments (exemples)');
    expect(screen.getAllByText('EXEMPLE')).toHaveLength(3);
    // The figures follow the list a moment later.
    await waitFor(() =>
      expect([...document.querySelectorAll('.indicateur-valeur')].map((e) => e.textContent)).toEqual([
        '195 000 FCFA',
        '40 000 FCFA',
        '0',
        '3',
      ]),
    );
    // Default sort: deposit date, most recent first.
    expect(lignesListe()[0].textContent).toContain('ATLX-INT-001');
    await userEvent.setup().click(screen.getByRole('button', { name: /^Date dépôt \/ inter\. \[Z-A\]/ }));
    expect(lignesListe()[0].textContent).toContain('ATLX-INT-003');
  });

  it('drops the offline message once the changes kept offline have all been sent', async () => {
    const horsLigne =
      'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';
    let enAttente = 0;
    const refresh = creerDiffusion();
    const { user } = monter('proprietaire', {}, (local) => ({
      ...local,
      enregistrer: async (_table, record) => {
        enAttente += 1;
        return { ok: true, record: { ...record, id: 'hors-ligne-1' }, message: horsLigne };
      },
      operationsEnAttente: () => enAttente,
      surChangements: refresh.surChangements,
    }));
    await screen.findByText(/Aucun élément enregistré/);
    await user.click(screen.getByRole('button', { name: 'Ajouter Ticket IT' }));
    await remplirTicket(user, 'Cabinet Mavoungou');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    await screen.findByText(horsLigne);
    // A refresh while the change still waits leaves the message; the one after the replay drops it.
    act(() => refresh.emettre(new Map([[m1.table, 'toute']])));
    await new Promise((r) => setTimeout(r, 50));
    expect(screen.getByText(horsLigne)).toBeTruthy();
    enAttente = 0;
    act(() => refresh.emettre(new Map([[m1.table, 'toute']])));
    await waitFor(() => expect(screen.queryByText(horsLigne)).toBeNull());
  });

  it('shows a write made through the store by any path, reading again only the records named', async () => {
    await genererExemples(db, 'proprio');
    let lectures = 0;
    const relus: string[][] = [];
    monter('proprietaire', {}, (local) => ({
      ...local,
      lire: (table) => {
        lectures += 1;
        return local.lire(table);
      },
      lireParIds: (table, ids) => {
        relus.push([...ids]);
        return local.lireParIds!(table, ids);
      },
    }));
    await screen.findByText('3 éléments (exemples)');
    const [exemple] = await tableParNom(db, m1.table).toArray();
    // A collaborator's change applied to the store behind the open screen, then a deletion.
    const nouveau = await enregistrerEnregistrement(
      db,
      m1.table,
      { nom_client: 'Pharmacie du Plateau' },
      'grace',
      false,
    );
    expect(await screen.findByText('Pharmacie du Plateau')).toBeTruthy();
    await supprimerEnregistrements(db, m1.table, [String(exemple.id)], 'grace');
    await waitFor(() => expect(lignesListe()).toHaveLength(3));
    expect(relus).toEqual([[String(nouveau.id)], [String(exemple.id)]]);
    expect(lectures).toBe(1);
    // A write in another module's table reads nothing here; a cleared table is read whole.
    await enregistrerEnregistrement(db, 'caisse_it', { libelle: 'Vente' }, 'grace', false);
    await tableParNom(db, m1.table).clear();
    await waitFor(() => expect(lectures).toBe(2));
    expect(relus).toHaveLength(2);
    await screen.findByText(/Aucun élément enregistré/);
  });

  it('keeps the record view current: a change shows, a deletion elsewhere is said and blocks writing', async () => {
    // A phone's copy: records in memory, the feed told by the session's refresh.
    const refresh = creerDiffusion();
    let copie: Enregistrement[] = [
      { id: 'T-1', numero_ticket: 'INT-1', nom_client: 'Cabinet Mavoungou', version_enregistrement: 1 },
    ];
    const { user } = monter('proprietaire', {}, (local) => ({
      ...local,
      lire: async () => copie,
      lireParIds: undefined,
      surChangements: refresh.surChangements,
    }));
    await user.click(await screen.findByRole('button', { name: 'Ouvrir' }));
    expect(screen.getByText('Cabinet Mavoungou')).toBeTruthy();

    copie = [{ ...copie[0], nom_client: 'Pharmacie du Plateau', version_enregistrement: 2 }];
    act(() => refresh.emettre(new Map([[m1.table, 'toute']])));
    expect(await screen.findByText('Pharmacie du Plateau')).toBeTruthy();
    expect(screen.getByText('Version 2')).toBeTruthy();

    copie = [];
    act(() => refresh.emettre(new Map([[m1.table, 'toute']])));
    expect((await screen.findByRole('alert')).textContent).toBe(MESSAGE_FICHE_SUPPRIMEE);
    // What was shown stays readable; nothing offers to write it back.
    expect(screen.getByText('Pharmacie du Plateau')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Modifier' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Supprimer' })).toBeNull();
  });

  it('never overwrites a form being edited when its record changes elsewhere', async () => {
    const stocke = await enregistrerEnregistrement(db, m1.table, { nom_client: 'Ngoma' }, 'proprio', false);
    const { user } = monter();
    await user.click(await screen.findByRole('button', { name: 'Modifier' }));
    await user.clear(champ(/^Client \/ TPE/));
    await user.type(champ(/^Client \/ TPE/), 'Saisie en cours');
    await enregistrerEnregistrement(
      db,
      m1.table,
      { ...stocke, nom_client: 'Changé ailleurs' },
      'grace',
      false,
    );
    await new Promise((r) => setTimeout(r, 50));
    expect((champ(/^Client \/ TPE/) as HTMLInputElement).value).toBe('Saisie en cours');
  });

  it('gives a reader no way to write and says so in the counter', async () => {
    await genererExemples(db, 'proprio');
    monter('lecteur');
    await screen.findByText('3 éléments (exemples) · Lecture seule');
    expect(screen.queryByRole('button', { name: 'Ajouter Ticket IT' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Importer CSV' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Modifier' })).toBeNull();
    expect(screen.getByRole('button', { name: 'CSV' })).toBeTruthy();
  });

  it('exports the displayed records and imports a file into new records', async () => {
    await genererExemples(db, 'proprio');
    const { user, enregistrerFichier, rappels } = monter();
    await screen.findByText('3 éléments (exemples)');
    await user.click(screen.getByRole('button', { name: 'CSV' }));
    await screen.findByText('3 ligne(s) CSV exportée(s). Fichier « module1-01-12-2026.csv » téléchargé.');
    const [nom, type, base64] = enregistrerFichier.mock.calls[0] as unknown as [string, string, string];
    expect([nom, type]).toEqual(['module1-01-12-2026.csv', 'text/csv;charset=utf-8']);

    const fichier = new File([Buffer.from(base64, 'base64')], 'tickets.csv', { type: 'text/csv' });
    await user.upload(screen.getByTestId('fichier-csv'), fichier);
    await screen.findByText('3 ligne(s) importée(s) depuis le fichier CSV.');
    expect(await tableParNom(db, m1.table).count()).toBe(6);
    // Still on the screen: its own banner says it, not the root's notice.
    expect(rappels.surAvis).not.toHaveBeenCalled();
    expect(screen.getByText('6 éléments')).toBeTruthy();
  });

  it("reports an import that ends after the user left the screen through the root's notice", async () => {
    let liberer: () => void = () => undefined;
    const attente = new Promise<void>((ok) => (liberer = ok));
    const { user, rappels, unmount } = monter('proprietaire', {}, (local) => ({
      ...local,
      enregistrerLot: async (table, lignes) => {
        await attente;
        return local.enregistrerLot!(table, lignes);
      },
    }));
    await screen.findByText(/Aucun élément enregistré/);
    const texte = 'numero_ticket;nom_client\r\nT-1;Ngoma\r\nT-2;Mabiala\r\n';
    await user.upload(
      screen.getByTestId('fichier-csv'),
      new File([texte], 'tickets.csv', { type: 'text/csv' }),
    );
    unmount();
    liberer();
    await waitFor(() => expect(rappels.surAvis).toHaveBeenCalledTimes(1));
    expect(rappels.surAvis).toHaveBeenCalledWith(
      `Import CSV — ${m1.nomCourt} : 2 ligne(s) importée(s) depuis le fichier CSV.`,
    );
    expect(rappels.surDonneesModifiees).toHaveBeenCalled();
    expect(await tableParNom(db, m1.table).count()).toBe(2);
  });

  it('refuses an import without data rows', async () => {
    const { user } = monter();
    await screen.findByText(/Aucun élément enregistré/);
    await user.upload(
      screen.getByTestId('fichier-csv'),
      new File(['numero_ticket;nom_client\r\n'], 'vide.csv', { type: 'text/csv' }),
    );
    await screen.findByText('Le fichier CSV ne contient aucune donnée à importer.');
  });

  it('deletes through the injected access and shows its refusal without touching the list', async () => {
    await genererExemples(db, 'proprio');
    const supprimer = vi.fn(async (_table: string, _ids: readonly string[]) => ({
      ok: false as const,
      message: 'Suppression refusée par le test.',
    }));
    const { user, rappels } = monter('proprietaire', {}, (local) => ({ ...local, supprimer }));
    await screen.findByText('3 éléments (exemples)');
    await user.click(screen.getByRole('checkbox', { name: 'Tout sélectionner' }));
    await user.click(screen.getByRole('button', { name: 'Supprimer (3)' }));
    await user.click(
      within(screen.getByRole('dialog')).getByRole('button', { name: 'Confirmer la suppression' }),
    );
    await screen.findByText('Suppression refusée par le test.');
    const ids = (await tableParNom(db, m1.table).toArray()).map((e) => String(e.id));
    expect(supprimer).toHaveBeenCalledTimes(1);
    const [table, demandes] = supprimer.mock.calls[0];
    expect([table, [...demandes].sort()]).toEqual([m1.table, ids.sort()]);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(await tableParNom(db, m1.table).count()).toBe(3);
    expect(screen.getByRole('region', { name: 'Sélection' })).toBeTruthy();
    expect(rappels.surDonneesModifiees).not.toHaveBeenCalled();
  });
});
