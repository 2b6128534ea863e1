// @vitest-environment jsdom
import { act, cleanup, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CLE_BROUILLON_ASSISTANT } from '../identity/assistant';
import { CLE_SESSION } from '../identity/marqueurSession';
import { stockageMemoire } from '../store/stockage';
import type { BaseTekvor } from '../store/db';
import { lireEntreesRecentes } from '../store/journal';
import { enregistrerEnregistrement, supprimerEnregistrements } from '../store/records';
import { restaurerContenu } from '../store/restauration';
import type { ProprietesEcranModule } from '../modules/ecran/proprietesEcran';
import { ajouterCompte, largeurFenetre, nouvelleBase, rendreRacine } from './outils-test';

let db: BaseTekvor;
beforeEach(() => {
  db = nouvelleBase();
  largeurFenetre(1280, 800);
});
afterEach(async () => {
  cleanup();
  vi.useRealTimers();
  document.documentElement.removeAttribute('data-theme');
  await db.delete();
});

const accueil = () => screen.findByRole('heading', { name: /^Tableau de bord — / }, { timeout: 3000 });
const champPin = () => screen.getByLabelText(/^Code PIN/);

async function deverrouillerAvec(u: ReturnType<typeof userEvent.setup>, nom: string, pin: string) {
  const compte = await screen.findByLabelText('Compte *');
  if (compte.tagName === 'SELECT') await u.selectOptions(compte, nom);
  else {
    await u.clear(compte);
    await u.type(compte, nom);
  }
  await u.type(champPin(), pin);
  await u.click(screen.getByRole('button', { name: "Déverrouiller l'application" }));
}

describe('owner set-up', () => {
  it('confirming on step 1 creates the owner, signs in and shows the home screen', async () => {
    const u = userEvent.setup();
    const { session, local } = rendreRacine(db);
    await screen.findByText("Initialisation de l'appareil maître");
    await u.type(champPin(), '12ab3456789');
    expect(champPin()).toHaveProperty('value', '123456');
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    expect((await accueil()).textContent).toBe('Tableau de bord — Mon Entreprise');
    expect(screen.getByText('proprietaire', { selector: 'strong' })).toBeTruthy();
    const [compte] = await db.comptes.toArray();
    expect(compte).toMatchObject({
      identifiant: 'proprietaire',
      nom_complet: 'proprietaire',
      role: 'proprietaire',
    });
    expect(session.getItem(CLE_SESSION)).toBe(compte.id);
    expect(local.getItem(CLE_BROUILLON_ASSISTANT)).toBeNull();
    expect((await lireEntreesRecentes(db, 80))[0]).toMatchObject({
      action: 'INITIALISATION',
      details: 'Mon Entreprise',
    });
    expect((await db.parametres.get('structure'))?.valeur).toMatchObject({
      signataireFonction: 'Le Directeur',
    });
  });

  it('refuses an empty identifiant and a short PIN under the fields, and keeps the PIN across steps', async () => {
    const u = userEvent.setup();
    rendreRacine(db);
    const identifiant = await screen.findByLabelText('Identifiant du Propriétaire *');
    await u.clear(identifiant);
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    expect(screen.getByRole('alert').textContent).toBe("L'identifiant Propriétaire est obligatoire.");
    await u.type(identifiant, 'Patron');
    await u.type(champPin(), '123');
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    expect(screen.getByRole('alert').textContent).toBe('Le code PIN doit comporter exactement 6 chiffres.');
    await u.type(champPin(), '456');
    await u.click(screen.getByRole('button', { name: 'Configurer ma structure' }));
    await u.type(screen.getByLabelText('Nom de votre structure'), 'Atelier Poto-Poto');
    await u.clear(screen.getByLabelText('Fonction du signataire'));
    await u.click(screen.getByRole('button', { name: 'Précédent' }));
    expect(champPin()).toHaveProperty('value', '123456');
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    expect((await accueil()).textContent).toBe('Tableau de bord — Atelier Poto-Poto');
    expect((await db.parametres.get('structure'))?.valeur).toMatchObject({
      signataireFonction: 'Le Responsable',
    });
    expect((await db.comptes.toArray())[0].identifiant).toBe('Patron');
  });

  it('a second press while the PIN is derived creates no second owner', async () => {
    let terminer: (v: string) => void = () => {};
    const deriver = vi.fn(() => new Promise<string>((r) => (terminer = r)));
    const u = userEvent.setup();
    rendreRacine(db, { deriver });
    await u.type(await screen.findByLabelText('Code PIN personnel (6 chiffres) *'), '123456');
    const bouton = screen.getByRole('button', { name: 'Créer le compte et démarrer' });
    await u.click(bouton);
    expect(bouton).toHaveProperty('disabled', true);
    await u.click(bouton);
    await act(async () => terminer('a'.repeat(64)));
    await accueil();
    expect(deriver).toHaveBeenCalledTimes(1);
    expect(await db.comptes.count()).toBe(1);
  });

  it('after a reload the assistant comes back on the saved step without the PIN', async () => {
    const u = userEvent.setup();
    const local = stockageMemoire({
      [CLE_BROUILLON_ASSISTANT]: JSON.stringify({
        etape: 2,
        identifiant: 'chef',
        nomOrganisme: 'Atelier',
        paysCode: 'SN',
      }),
    });
    rendreRacine(db, { local });
    expect(await screen.findByLabelText('Nom de votre structure')).toHaveProperty('value', 'Atelier');
    expect(screen.getByLabelText('Ville de signature')).toHaveProperty('value', 'Brazzaville');
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    expect(screen.getByRole('alert').textContent).toBe('Le code PIN doit comporter exactement 6 chiffres.');
    await u.click(screen.getByRole('button', { name: 'Précédent' }));
    expect(champPin()).toHaveProperty('value', '');
    expect(screen.getByLabelText('Identifiant du Propriétaire *')).toHaveProperty('value', 'chef');
    expect(JSON.parse(local.getItem(CLE_BROUILLON_ASSISTANT)!)).toMatchObject({ etape: 1, paysCode: 'SN' });
  });
});

describe('unlock and lock', () => {
  it('opens locked, unlocks with the identifiant in capitals and locks on demand', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    const u = userEvent.setup();
    const { session } = rendreRacine(db);
    expect(
      await screen.findByText('Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.'),
    ).toBeTruthy();
    expect(screen.getByLabelText('Compte *')).toHaveProperty('value', 'patron');
    expect(screen.getByText('Saisissez vos 6 chiffres')).toBeTruthy();
    await deverrouillerAvec(u, 'PATRON', '246810');
    await accueil();
    expect(session.getItem(CLE_SESSION)).toBe('a1');
    await u.click(screen.getByRole('button', { name: 'Verrouiller la session' }));
    expect(await screen.findByText('Session verrouillée manuellement.')).toBeTruthy();
    expect(session.getItem(CLE_SESSION)).toBeNull();
    expect(screen.queryByRole('button', { name: 'Verrouiller la session' })).toBeNull();
  });

  it('a wrong PIN empties the field; a revoked account is refused even with its PIN', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    await ajouterCompte(db, {
      id: 'b2',
      identifiant: 'mireille',
      pin: '135790',
      role: 'operateur',
      actif: false,
    });
    const u = userEvent.setup();
    rendreRacine(db);
    await deverrouillerAvec(u, 'patron', '999999');
    expect((await screen.findByRole('alert')).textContent).toBe('Code PIN incorrect. Veuillez réessayer.');
    expect(champPin()).toHaveProperty('value', '');
    await u.type(champPin(), '1');
    expect(screen.queryByRole('alert')).toBeNull();
    await u.clear(champPin());
    await deverrouillerAvec(u, 'mireille', '135790');
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Ce compte a été révoqué par le Propriétaire.',
    );
    expect(champPin()).toHaveProperty('value', '135790');
  });

  it('a reload with a valid session marker opens unlocked', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
  });

  it('disables the button and says so while the PIN is being verified', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    let terminer: (v: string) => void = () => {};
    const deriver = vi.fn(() => new Promise<string>((r) => (terminer = r)));
    const u = userEvent.setup();
    rendreRacine(db, { deriver });
    await deverrouillerAvec(u, 'patron', '246810');
    const bouton = await screen.findByRole('button', { name: 'Vérification...' });
    expect(bouton).toHaveProperty('disabled', true);
    expect(screen.getByText('Vérification sécurisée…')).toBeTruthy();
    await u.click(bouton);
    expect(deriver).toHaveBeenCalledTimes(1);
    await act(async () => terminer('faux'));
    expect((await screen.findByRole('alert')).textContent).toBe('Code PIN incorrect. Veuillez réessayer.');
  });
});

describe('automatic lock', () => {
  async function ouvrirConnecte() {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    const rendu = rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    return rendu;
  }
  function visibilite(etat: 'hidden' | 'visible') {
    Object.defineProperty(document, 'visibilityState', { configurable: true, value: etat });
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
  }
  const MIN = 60_000;

  it('locks at the first check once 15 minutes passed without a press; a key press restarts the count', async () => {
    const { horloge, session } = await ouvrirConnecte();
    horloge.t += 10 * MIN;
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' })));
    horloge.t += 14 * MIN;
    act(() => void vi.advanceTimersByTime(15_000));
    expect(screen.queryByText("Verrouillage automatique après 15 minutes d'inactivité.")).toBeNull();
    horloge.t += MIN;
    act(() => void vi.advanceTimersByTime(15_000));
    expect(await screen.findByText("Verrouillage automatique après 15 minutes d'inactivité.")).toBeTruthy();
    expect(session.getItem(CLE_SESSION)).toBeNull();
  });

  it('an assistant left open 15 minutes locks at the first check after the owner is created', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    const u = userEvent.setup();
    const { horloge } = rendreRacine(db);
    await screen.findByText("Initialisation de l'appareil maître");
    horloge.t += 15 * MIN;
    await u.type(champPin(), '123456');
    await u.click(screen.getByRole('button', { name: 'Créer le compte et démarrer' }));
    await accueil();
    act(() => void vi.advanceTimersByTime(15_000));
    expect(await screen.findByText("Verrouillage automatique après 15 minutes d'inactivité.")).toBeTruthy();
  });

  it('a window hidden 14 minutes does not lock; hidden 15 minutes locks', async () => {
    const { horloge } = await ouvrirConnecte();
    visibilite('hidden');
    horloge.t += 14 * MIN;
    act(() => void window.dispatchEvent(new Event('pointerdown')));
    visibilite('visible');
    expect(screen.getByRole('heading', { name: /^Tableau de bord/ })).toBeTruthy();
    visibilite('hidden');
    horloge.t += 15 * MIN;
    visibilite('visible');
    expect(
      await screen.findByText('Verrouillage automatique après 15 minutes en arrière-plan.'),
    ).toBeTruthy();
  });
});

describe('navigation', () => {
  it('tablet layout: module 2 then module 4 from the side bar, back twice reaches home without back button', async () => {
    largeurFenetre(800, 1000);
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    expect(screen.queryByRole('button', { name: 'Retour' })).toBeNull();
    const barre = screen.getByRole('navigation', { name: 'Navigation principale' });
    await u.click(within(barre).getByRole('button', { name: /Tarifs & Forfaits/ }));
    await u.click(within(barre).getByRole('button', { name: /Clients & Parcs PC/ }));
    expect(screen.getByRole('heading', { name: /Répertoire clients TPE/ })).toBeTruthy();
    await u.click(screen.getByRole('button', { name: 'Retour' }));
    expect(screen.getByRole('heading', { name: /Barème prestations IT/ })).toBeTruthy();
    expect(
      within(barre)
        .getByRole('button', { name: /Tarifs & Forfaits/ })
        .getAttribute('aria-current'),
    ).toBe('page');
    await u.click(screen.getByRole('button', { name: 'Retour' }));
    await accueil();
    expect(screen.queryByRole('button', { name: 'Retour' })).toBeNull();
  });

  it('an operator is offered neither settings, team nor journal', async () => {
    largeurFenetre(390, 844);
    await ajouterCompte(db, { id: 'o1', identifiant: 'operateur1', pin: '111111', role: 'operateur' });
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'o1' }) });
    await accueil();
    await u.click(screen.getByRole('button', { name: 'Menu principal' }));
    const menu = screen.getByRole('navigation', { name: 'Menu principal' });
    for (const absent of ['Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256'])
      expect(within(menu).queryByRole('button', { name: absent })).toBeNull();
    expect(within(menu).getByRole('button', { name: 'Aide interactive' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Paramètres' })).toBeNull();
  });

  it('phone: the bottom bar shows three short names and Plus, the context bar goes back', async () => {
    largeurFenetre(390, 844);
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    const barre = screen.getByRole('navigation', { name: 'Navigation mobile' });
    expect(
      within(barre)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['Tickets & Interventions', 'Tarifs & Forfaits', 'Matériel & Pièces', 'Plus']);
    await u.click(within(barre).getByRole('button', { name: 'Plus' }));
    const plus = screen.getByRole('navigation', { name: 'Menu Plus' });
    await u.click(within(plus).getByRole('button', { name: 'Aide' }));
    expect(screen.queryByRole('navigation', { name: 'Menu Plus' })).toBeNull();
    expect(screen.queryByRole('navigation', { name: 'Navigation mobile' })).toBeNull();
    expect(screen.getByText('Aide interactive', { selector: '.barre-contextuelle strong' })).toBeTruthy();
    await u.click(screen.getByRole('button', { name: 'Retour' }));
    await accueil();
  });

  it('a dirty module form holds navigation back until "Quitter sans enregistrer"', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    function EcranSale({ definition, surSale }: ProprietesEcranModule) {
      return (
        <button type="button" onClick={() => surSale(true)}>
          Saisir dans {definition.id}
        </button>
      );
    }
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }), EcranModule: EcranSale });
    await accueil();
    const barre = screen.getByRole('navigation', { name: 'Navigation principale' });
    await u.click(within(barre).getAllByRole('button')[1]);
    await u.click(screen.getByRole('button', { name: 'Saisir dans module1' }));
    await u.click(screen.getByRole('button', { name: 'Paramètres' }));
    const dialogue = screen.getByRole('dialog', { name: 'Quitter le formulaire en cours' });
    await u.click(within(dialogue).getByRole('button', { name: 'Continuer la saisie' }));
    expect(screen.getByRole('button', { name: 'Saisir dans module1' })).toBeTruthy();
    await u.click(screen.getByRole('button', { name: 'Paramètres' }));
    await u.click(screen.getByRole('button', { name: 'Quitter sans enregistrer' }));
    expect(screen.getByRole('heading', { name: 'Paramètres' })).toBeTruthy();
  });

  it('a module screen reporting from its effects does not make the shell render in a loop', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    let rendus = 0;
    function EcranEffets({ surSale, surSousVue, enregistrerRetour }: ProprietesEcranModule) {
      rendus++;
      // Past 50 renders the stub stops reporting, so a loop ends in a failed assertion, not a hang.
      useEffect(() => void (rendus < 50 && surSousVue('liste')), [surSousVue]);
      useEffect(() => void (rendus < 50 && surSale(false)), [surSale]);
      useEffect(() => {
        enregistrerRetour(() => false);
        return () => enregistrerRetour(null);
      }, [enregistrerRetour]);
      return <p>Écran stable</p>;
    }
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }), EcranModule: EcranEffets });
    await accueil();
    const barre = screen.getByRole('navigation', { name: 'Navigation principale' });
    await u.click(within(barre).getAllByRole('button')[1]);
    await screen.findByText('Écran stable');
    await u.click(screen.getByRole('button', { name: 'Changer de thème' }));
    expect(rendus).toBeLessThan(6);
  });
});

describe('home, theme and display', () => {
  it('"Charger des exemples (5 modules)" loads 15 records and goes away', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    const u = userEvent.setup();
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    await u.click(screen.getByRole('button', { name: 'Charger des exemples (5 modules)' }));
    await waitFor(() => expect(screen.getByTestId('total-enregistrements').textContent).toBe('15'));
    expect(screen.queryByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeNull();
    expect(screen.getAllByLabelText('3 enregistrements')).toHaveLength(5);
  });

  it("the home counts follow writes made elsewhere: a phone's change applied, a deletion, a restore", async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    const total = () => screen.getByTestId('total-enregistrements').textContent;
    expect(total()).toBe('0');
    // The team cycle applies a phone's changes through the record operations.
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'T-1' }, 'grace');
    await enregistrerEnregistrement(db, 'stocks_materiel', { id: 'S-1' }, 'grace');
    await waitFor(() => expect(total()).toBe('2'));
    await supprimerEnregistrements(db, 'interventions_it', ['T-1'], 'grace');
    await waitFor(() => expect(total()).toBe('1'));
    await restaurerContenu(db, { catalogue_services: [{ id: 'C-1' }, { id: 'C-2' }] }, 'patron');
    await waitFor(() => expect(total()).toBe('3'));
  });

  it('is not offered to a reader', async () => {
    await ajouterCompte(db, { id: 'l1', identifiant: 'lecteur1', pin: '111111', role: 'lecteur' });
    rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'l1' }) });
    await accueil();
    expect(screen.queryByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeNull();
  });

  it('two accounts keep their own theme', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'alice', pin: '111111' });
    await ajouterCompte(db, { id: 'b2', identifiant: 'bruno', pin: '222222', role: 'gestionnaire' });
    const local = stockageMemoire();
    const u = userEvent.setup();
    rendreRacine(db, { local });
    await deverrouillerAvec(u, 'alice', '111111');
    await accueil();
    await u.click(screen.getByRole('button', { name: 'Changer de thème' }));
    expect(document.documentElement.getAttribute('data-theme')).toBe('sombre');
    await u.click(screen.getByRole('button', { name: 'Verrouiller la session' }));
    await deverrouillerAvec(u, 'bruno', '222222');
    await accueil();
    expect(document.documentElement.getAttribute('data-theme')).toBe('sombre');
    await u.click(screen.getByRole('button', { name: 'Changer de thème' }));
    expect(document.documentElement.getAttribute('data-theme')).toBe('clair');
    await u.click(screen.getByRole('button', { name: 'Verrouiller la session' }));
    await deverrouillerAvec(u, 'alice', '111111');
    await accueil();
    expect(document.documentElement.getAttribute('data-theme')).toBe('sombre');
    expect(local.getItem('tekvor-theme-b2')).toBe('clair');
  });

  it('the sliders apply at once and are remembered for the account', async () => {
    await ajouterCompte(db, { id: 'a1', identifiant: 'patron', pin: '246810' });
    const u = userEvent.setup();
    const { local } = rendreRacine(db, { session: stockageMemoire({ [CLE_SESSION]: 'a1' }) });
    await accueil();
    await u.click(screen.getByRole('button', { name: 'Paramètres' }));
    const hauteur = screen.getByRole('slider', { name: 'Hauteur (44 px)' });
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(hauteur, '52');
      hauteur.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(screen.getByRole('slider', { name: 'Hauteur (52 px)' })).toBeTruthy();
    expect(document.documentElement.style.getPropertyValue('--hauteur-champ')).toBe('52px');
    expect(JSON.parse(local.getItem('tekvor-form-affichage-a1')!)).toMatchObject({
      hauteurChampPx: 52,
      espacementLibellePx: 8,
    });
    await u.click(screen.getByRole('button', { name: 'Rétablir les valeurs par défaut' }));
    expect(screen.getByRole('slider', { name: 'Hauteur (44 px)' })).toBeTruthy();
  });
});
