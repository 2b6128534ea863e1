// Mounted once by the root: on the PC application, once the interface is up, runs the day's
// first automatic backup, and lets the host ask for one before the window closes (the host
// calls `window.__TEKVOR_FERMETURE__` and waits, with a deadline, for `fermeture_prete`).
import { useEffect } from 'react';
import { host } from '../host/host';
import type { BaseTekvor } from '../store/db';
import {
  sauvegardeAuDemarrage,
  sauvegardeAvantFermeture,
  type ContexteSauvegardeAuto,
} from './sauvegardeAuto';

declare global {
  interface Window {
    __TEKVOR_FERMETURE__?: () => void;
  }
}

export function contexteHote(db: BaseTekvor): ContexteSauvegardeAuto {
  return { db, invoquer: host.invoke, maintenantMs: () => Date.now() };
}

export function useSauvegardeAuto(db: BaseTekvor, pret: boolean): void {
  useEffect(() => {
    if (!pret || !host.estDansHote()) return;
    const ctx = contexteHote(db);
    window.__TEKVOR_FERMETURE__ = () => void sauvegardeAvantFermeture(ctx);
    // The result is noted in the store, where the home screen and the settings read it.
    void sauvegardeAuDemarrage(ctx).catch(() => undefined);
    return () => {
      delete window.__TEKVOR_FERMETURE__;
    };
  }, [db, pret]);
}
