// Test wrapper for the application root: its own store, in-memory storages, a cheap PIN
// derivation and a settable clock.
import { render } from '@testing-library/react';
import type { Compte } from '../domain/compte';
import { deriverHashSecret } from '../identity/secrets';
import { stockageMemoire } from '../store/stockage';
import { ouvrirBase, type BaseTekvor } from '../store/db';
import type { ProprietesEcranModule } from '../modules/ecran/proprietesEcran';
import { Racine } from './Racine';
import type { Services } from './services';

/** The shell's own behaviour is tested with this in place of the module screen, which has its own tests. */
function EcranModuleTemoin({ definition }: ProprietesEcranModule) {
  return <h1 className="titre-ecran">{definition.nom}</h1>;
}

export const deriverRapide = (pin: string, sel: string) => deriverHashSecret(pin, sel, 1);

let compteur = 0;

export function nouvelleBase(): BaseTekvor {
  return ouvrirBase(`test-racine-${compteur++}-${Math.random().toString(16).slice(2)}`);
}

export async function ajouterCompte(
  db: BaseTekvor,
  champs: Partial<Compte> & { id: string; identifiant: string; pin: string },
): Promise<Compte> {
  const sel = '1a'.repeat(16);
  const { pin, ...reste } = champs;
  const compte: Compte = {
    nom_affiche: champs.identifiant,
    nom_complet: champs.identifiant,
    role: 'proprietaire',
    sel_hex: sel,
    pin_hash_hex: await deriverRapide(pin, sel),
    actif: true,
    cree_le: '2026-01-01T00:00:00.000Z',
    ...reste,
  };
  await db.comptes.put({ ...compte });
  return compte;
}

export function largeurFenetre(largeur: number, hauteur = 900) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: largeur });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: hauteur });
}

export function rendreRacine(db: BaseTekvor, options: Partial<Services> = {}) {
  const local = options.local ?? stockageMemoire();
  const session = options.session ?? stockageMemoire();
  const horloge = { t: Date.parse('2026-03-02T08:00:00.000Z') };
  const services: Partial<Services> = {
    db: () => db,
    deriver: deriverRapide,
    maintenant: () => horloge.t,
    EcranModule: EcranModuleTemoin,
    ...options,
    local,
    session,
  };
  const rendu = render(<Racine services={services} />);
  return { ...rendu, local, session, horloge };
}
