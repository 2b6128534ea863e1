// Which sub-view the module screen shows (list, record view or form) and the record the record
// view shows. Leaving the list remembers its view; coming back restores its scroll offset.
import { useState } from 'react';
import type { Enregistrement } from '../../domain/definition';
import { defiler } from './defilement';
import type { SousVue } from './proprietesEcran';

interface MemoireListe {
  readonly memoriserAvantSousVue: () => void;
  readonly restaurerDefilement: () => void;
}

export function useSousVue({ memoriserAvantSousVue, restaurerDefilement }: MemoireListe) {
  const [sousVue, setSousVue] = useState<SousVue>('liste');
  const [fiche, setFiche] = useState<Enregistrement | null>(null);

  /** Shows the record view or the form at the top of the page. */
  function ouvrir(vue: 'fiche' | 'formulaire') {
    if (sousVue === 'liste') memoriserAvantSousVue();
    setSousVue(vue);
    defiler(0);
  }

  function ouvrirFiche(e: Enregistrement) {
    setFiche(e);
    ouvrir('fiche');
  }

  function revenirALaListe() {
    setSousVue('liste');
    restaurerDefilement();
  }

  return { sousVue, fiche, setFiche, ouvrir, ouvrirFiche, revenirALaListe };
}
