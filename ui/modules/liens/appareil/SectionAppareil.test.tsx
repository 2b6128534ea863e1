// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { trouverModule } from '../../../domain/definitions';
import { PROFIL_PAR_DEFAUT, type ProfilStructure } from '../../../domain/profilStructure';
import { permissionsRole } from '../../../domain/roles';
import type { AccesDonnees } from '../../../donnees/acces';
import { FournisseurDonnees } from '../../../donnees/ContexteDonnees';
import { creerDiffusion } from '../../../donnees/diffusion';
import type { Enregistrement } from '../../../domain/definition';
import { accesLocal } from '../../../donnees/local';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../../store/db';
import { enregistrerEnregistrement } from '../../../store/records';
import { stockageMemoire } from '../../../store/stockage';
import { EcranModule } from '../../ecran/EcranModule';
import { oublierVues } from '../../ecran/memoireVues';
import { rappelsEcranModule } from '../../ecran/outils-test';

const m1 = trouverModule('module1')!;
let numeroBase = 0;
let db: BaseTekvor;

beforeEach(() => {
  db = ouvrirBase(`appareil-${++numeroBase}`);
  oublierVues();
  window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
});

afterEach(() => {
  cleanup();
  db.close();
});

const TICKET = {
  nom_client: 'Awa Diallo',
  type_intervention: 'Dépannage PC portable / fixe',
  materiel_modele: 'HP ProBook 450',
  quantite: 1,
  prix_unitaire: 25000,
  montant_verse: 25000,
  mode_paiement: 'Espèces',
  statut: 'Restitué & Soldé (Garanti)',
};

/** A device seen twice (2025, then September 2026), and another device. */
async function garnir() {
  const ecrire = (valeurs: Record<string, unknown>) =>
    enregistrerEnregistrement(db, m1.table, valeurs, 'proprio');
  await ecrire({
    ...TICKET,
    id: 'T0',
    numero_ticket: 'INT-2025-0100',
    date_depot: '02/03/2025',
    date_restitution: '05/03/2025',
    numero_serie: '5CD1234',
  });
  await ecrire({
    ...TICKET,
    id: 'T1',
    numero_ticket: 'INT-2026-0001',
    date_depot: '10/09/2026',
    date_restitution: '15/09/2026',
    numero_serie: '5CD1234',
    client_id: 'C9',
  });
  await ecrire({
    ...TICKET,
    id: 'T2',
    numero_ticket: 'INT-2026-0002',
    date_depot: '11/09/2026',
    date_restitution: '16/09/2026',
    nom_client: 'Pharmacie du Plateau',
    numero_serie: 'AUTRE-99',
  });
}

function monter(
  role = 'proprietaire',
  profil: ProfilStructure = { ...PROFIL_PAR_DEFAUT },
  adapter: (local: AccesDonnees) => AccesDonnees = (local) => local,
) {
  const acces = adapter(accesLocal(db, { utilisateur: 'proprio', formation: false }));
  render(
    <FournisseurDonnees acces={acces}>
      <EcranModule
        definition={m1}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role }}
        permissions={permissionsRole(role)}
        devise="FCFA"
        structure={profil}
        formation={false}
        services={{ stockage: stockageMemoire(), maintenant: () => new Date(2026, 11, 1, 10, 0, 0) }}
        {...rappelsEcranModule()}
      />
    </FournisseurDonnees>,
  );
  return userEvent.setup();
}

async function ouvrirTicket(user: ReturnType<typeof userEvent.setup>, numero: string) {
  const recherche = await screen.findByRole('searchbox');
  await user.clear(recherche);
  await user.type(recherche, numero);
  await waitFor(() => expect(screen.getAllByRole('button', { name: 'Ouvrir' })).toHaveLength(1));
  await user.click(screen.getByRole('button', { name: 'Ouvrir' }));
  return screen.findByRole('region', { name: 'Appareil et garantie' });
}

const champ = (nom: RegExp) => screen.getByLabelText(nom) as HTMLInputElement;

describe("a ticket's device and guarantee", () => {
  it('shows the device history, starts a return under guarantee, and links both tickets', async () => {
    await garnir();
    const user = monter();
    const section = await ouvrirTicket(user, 'INT-2026-0001');
    const fiche = screen.getByRole('article');
    expect(within(fiche).getByText('N° de série').nextSibling?.textContent).toBe('5CD1234');
    expect(within(section).getByText("Garantie jusqu'au 14/12/2026")).toBeTruthy();
    const autres = await within(section).findAllByRole('listitem');
    expect(autres.map((li) => li.textContent)).toEqual([expect.stringContaining('INT-2025-0100')]);

    await user.click(within(section).getByRole('button', { name: 'Retour sous garantie' }));
    expect(screen.getByRole('heading', { name: 'Enregistrer — Ticket IT' })).toBeTruthy();
    expect(champ(/^Client \/ TPE/).value).toBe('Awa Diallo');
    expect(champ(/^Équipement \/ Modèle/).value).toBe('HP ProBook 450');
    expect(champ(/^N° de série/).value).toBe('5CD1234');
    expect(champ(/^Prix unitaire/).value).toBe('0');
    await user.type(champ(/^Postes \/ Qté/), '1');
    await user.type(champ(/^Montant reçu/), '0');
    await user.click(screen.getByRole('button', { name: 'Enregistrer' }));
    await screen.findByText('Enregistrement créé avec succès.');
    const stockes = await tableParNom(db, m1.table).toArray();
    const nouveau = stockes.find((e) => !['T0', 'T1', 'T2'].includes(String(e.id)))!;
    expect(nouveau).toMatchObject({
      ticket_origine: 'T1',
      client_id: 'C9',
      numero_serie: '5CD1234',
      prix_unitaire: 0,
      montant_total: 0,
      nom_client: 'Awa Diallo',
    });
    const section2 = await ouvrirTicket(user, String(nouveau.numero_ticket));
    const retour = within(section2).getByText(/^Retour sous garantie du ticket/);
    // The return is one of the device's tickets too, newest first.
    await waitFor(() =>
      expect(
        within(section2)
          .getAllByRole('listitem')
          .map((li) => li.textContent?.slice(0, 13)),
      ).toEqual(['INT-2026-0001', 'INT-2025-0100']),
    );

    await user.click(within(retour).getByRole('button', { name: 'INT-2026-0001' }));
    const premier = await screen.findByText('Retours sous garantie de ce ticket');
    const liste = premier.nextElementSibling as HTMLElement;
    expect(within(liste).getByRole('button', { name: String(nouveau.numero_ticket) })).toBeTruthy();
  }, 30_000);

  it('keeps a typed serial in its matching form, finds it in the list and through other tickets', async () => {
    await garnir();
    const user = monter();
    await user.click(await screen.findByRole('button', { name: 'Ajouter Ticket IT' }));
    await user.type(champ(/^Client \/ TPE/), 'Awa Diallo');
    await user.type(champ(/^Équipement \/ Modèle/), 'HP ProBook 450');
    await user.type(champ(/^N° de série/), '  5cd1234 ');
    await user.type(champ(/^Postes \/ Qté/), '1');
    await user.type(champ(/^Prix unitaire/), '10000');
    await user.type(champ(/^Montant reçu/), '0{Enter}');
    await screen.findByText('Enregistrement créé avec succès.');
    const stocke = (await tableParNom(db, m1.table).toArray()).find(
      (e) => !['T0', 'T1', 'T2'].includes(String(e.id)),
    );
    expect(stocke?.numero_serie).toBe('5CD1234');
    const section = await ouvrirTicket(user, String(stocke!.numero_ticket));
    await waitFor(() =>
      expect(
        within(section)
          .getAllByRole('listitem')
          .map((li) => li.textContent?.slice(0, 13)),
      ).toEqual(['INT-2026-0001', 'INT-2025-0100']),
    );

    // An edit shows the serial and keeps it.
    await user.click(screen.getByRole('button', { name: 'Modifier' }));
    expect(champ(/^N° de série/).value).toBe('5CD1234');
    await user.click(screen.getByRole('button', { name: 'Mettre à jour' }));
    await screen.findByText('Modifications enregistrées.');
    expect((await tableParNom(db, m1.table).get(String(stocke!.id)))?.numero_serie).toBe('5CD1234');

    const recherche = await screen.findByRole('searchbox');
    await user.clear(recherche);
    await user.type(recherche, '5cd12');
    await waitFor(() => expect(screen.getAllByRole('button', { name: 'Ouvrir' })).toHaveLength(3));
  }, 30_000);

  it.each([
    {
      cas: 'an expired guarantee says so and offers no return',
      numero: 'INT-2025-0100',
      role: 'proprietaire',
      profil: {},
      garantie: "Garantie jusqu'au 03/06/2025",
      expiree: true,
      bouton: false,
    },
    {
      cas: 'a reader sees the guarantee and cannot start a return',
      numero: 'INT-2026-0001',
      role: 'lecteur',
      profil: {},
      garantie: "Garantie jusqu'au 14/12/2026",
      expiree: false,
      bouton: false,
    },
    {
      cas: 'the length comes from the settings',
      numero: 'INT-2026-0001',
      role: 'proprietaire',
      profil: { dureeGarantieJours: 30 },
      garantie: "Garantie jusqu'au 15/10/2026",
      expiree: true,
      bouton: false,
    },
    {
      cas: 'a longer length keeps the device under guarantee',
      numero: 'INT-2025-0100',
      role: 'proprietaire',
      profil: { dureeGarantieJours: 730 },
      garantie: "Garantie jusqu'au 05/03/2027",
      expiree: false,
      bouton: true,
    },
  ])('$cas', async ({ numero, role, profil, garantie, expiree, bouton }) => {
    await garnir();
    const user = monter(role, { ...PROFIL_PAR_DEFAUT, ...profil });
    const section = await ouvrirTicket(user, numero);
    expect(within(section).getByText(garantie)).toBeTruthy();
    expect(within(section).queryByText('Expirée') !== null).toBe(expiree);
    expect(within(section).queryByRole('button', { name: 'Retour sous garantie' }) !== null).toBe(bouton);
  });

  it('asks for a serial on a ticket without one', async () => {
    await garnir();
    await enregistrerEnregistrement(
      db,
      m1.table,
      {
        ...TICKET,
        id: 'T3',
        numero_ticket: 'INT-2026-0003',
        date_depot: '01/11/2026',
        date_restitution: '02/11/2026',
      },
      'proprio',
    );
    const user = monter();
    const section = await ouvrirTicket(user, 'INT-2026-0003');
    expect(within(section).getByText(/Aucun N° de série/)).toBeTruthy();
    expect(within(section).queryAllByRole('listitem')).toHaveLength(0);
  });

  it("works over a phone's copy of the tickets and follows its refreshes", async () => {
    await garnir();
    // A phone reads the principal's latest copy, with no read by id; its feed is the session's refresh.
    let copie: Enregistrement[] = await tableParNom(db, m1.table).toArray();
    const refresh = creerDiffusion();
    const user = monter('operateur', { ...PROFIL_PAR_DEFAUT }, (local) => ({
      ...local,
      lire: async () => copie,
      lireParIds: undefined,
      lireLies: async (_table, cle, valeur) => copie.filter((e) => e[cle] === valeur),
      surChangements: refresh.surChangements,
    }));
    const section = await ouvrirTicket(user, 'INT-2026-0001');
    await waitFor(() => expect(within(section).getAllByRole('listitem')).toHaveLength(1));
    expect(within(section).getByRole('button', { name: 'Retour sous garantie' })).toBeTruthy();

    // The owner records a return: the phone's next copy holds it, and the record view shows it.
    copie = [
      ...copie,
      {
        ...copie[1],
        id: 'R1',
        numero_ticket: 'INT-2026-0009',
        date_depot: '20/11/2026',
        ticket_origine: 'T1',
      },
    ];
    act(() => refresh.emettre(new Map([[m1.table, 'toute']])));
    const titre = await within(section).findByText('Retours sous garantie de ce ticket');
    expect(
      within(titre.nextElementSibling as HTMLElement).getByRole('button', { name: 'INT-2026-0009' }),
    ).toBeTruthy();
    await user.click(
      within(titre.nextElementSibling as HTMLElement).getByRole('button', { name: 'INT-2026-0009' }),
    );
    expect(await screen.findByText(/^Retour sous garantie du ticket/)).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Fiche Ticket IT — INT-2026-0009' })).toBeTruthy();
  });
});
