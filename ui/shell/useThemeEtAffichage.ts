// The theme and the display preferences: applied to the document and remembered for the device
// and the signed-in account. Each account has its own: when another account signs in, its own
// are read before anything is written under its keys.
import { useCallback, useEffect, useState } from 'react';
import type { Stockage } from '../store/stockage';
import {
  appliquerAffichage,
  bornerAffichage,
  lireAffichage,
  memoriserAffichage,
  type PreferencesAffichage,
} from './affichage';
import { appliquerTheme, basculerTheme, lireThemeAppareil, lireThemeCompte, memoriserTheme } from './theme';

export function useThemeEtAffichage(
  local: Stockage | undefined,
  compteId: string | null,
  modeTelephone: boolean,
) {
  // The theme belongs to the account signed in last (the device's until then).
  const [etatTheme, setEtatTheme] = useState(() => ({
    compte: null as string | null,
    theme: lireThemeAppareil(local),
  }));
  if (compteId !== null && etatTheme.compte !== compteId)
    setEtatTheme({ compte: compteId, theme: lireThemeCompte(local, compteId) });
  const { theme } = etatTheme;
  useEffect(() => {
    appliquerTheme(theme);
    memoriserTheme(local, theme, compteId);
  }, [theme, compteId, local]);
  const basculer = useCallback(() => setEtatTheme((t) => ({ ...t, theme: basculerTheme(t.theme) })), []);

  // Display preferences belong to a key set (form factor + account): read again when it changes,
  // before anything is written under the new keys.
  const cle = `${modeTelephone ? 'telephone' : 'ecran'}|${compteId ?? ''}`;
  const [affichage, setAffichage] = useState(() => ({
    cle,
    prefs: lireAffichage(local, modeTelephone, compteId),
  }));
  if (affichage.cle !== cle) setAffichage({ cle, prefs: lireAffichage(local, modeTelephone, compteId) });
  useEffect(() => {
    if (affichage.cle !== cle) return;
    appliquerAffichage(affichage.prefs);
    memoriserAffichage(local, affichage.prefs, modeTelephone, compteId);
  }, [affichage, cle, local, modeTelephone, compteId]);
  const changerAffichage = useCallback(
    (prefs: PreferencesAffichage) => setAffichage((a) => ({ ...a, prefs: bornerAffichage(prefs) })),
    [],
  );

  return { theme, basculerTheme: basculer, affichage: affichage.prefs, changerAffichage };
}
