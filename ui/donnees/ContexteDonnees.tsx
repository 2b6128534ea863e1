// The device's one records access, handed by the root to every screen below it.
import { createContext, useContext, useEffect, useRef, type ReactNode } from 'react';
import type { AccesDonnees, EcouteurChangements } from './acces';

const Contexte = createContext<AccesDonnees | null>(null);

export function FournisseurDonnees({ acces, children }: { acces: AccesDonnees; children: ReactNode }) {
  return <Contexte.Provider value={acces}>{children}</Contexte.Provider>;
}

/** The access the root provides; a screen outside it is a programming error. */
export function useDonnees(): AccesDonnees {
  const acces = useContext(Contexte);
  if (!acces) throw new Error('Accès aux données absent : la racine doit le fournir.');
  return acces;
}

/**
 * Listens to the feed while mounted. The latest `ecouteur` is called, so it need not keep its
 * identity; the subscription follows the access, the tables and the ids.
 */
export function useChangements(
  acces: AccesDonnees,
  tables: readonly string[],
  ecouteur: EcouteurChangements,
  ids?: readonly string[],
  actif = true,
): void {
  const dernier = useRef(ecouteur);
  dernier.current = ecouteur;
  const cleTables = tables.join('\n');
  const cleIds = ids?.join('\n');
  useEffect(() => {
    if (!actif) return;
    return acces.surChangements(
      cleTables.split('\n'),
      (c) => dernier.current(c),
      cleIds === undefined ? undefined : cleIds.split('\n'),
    );
  }, [acces, cleTables, cleIds, actif]);
}
