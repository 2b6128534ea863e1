// The list sub-view's state: the loaded records, the search, the status filter, the filter another
// screen opened the list on (shown as a chip), the sort and the selection; the displayed list and its figures; and the view and scroll offset remembered for
// when the user comes back to the list or to the module.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { messageErreur } from '../../domain/erreurs';
import { defiler } from './defilement';
import { valeursIndicateurs } from './indicateurs';
import {
  basculerTri,
  creerFiltreListe,
  FILTRE_TOUS,
  fusionnerEnregistrements,
  trierEnregistrements,
  trierParModification,
  type SensTri,
} from './liste';
import { lireVue, memoriserVue } from './memoireVues';
import type { AccesDonnees } from '../../donnees/acces';
import { prechaufferRecherche } from './recherche';
import { correspondFiltre, type FiltreListe } from '../../domain/tableauDeBord/filtres';

interface OptionsListe {
  readonly definition: DefinitionModule;
  readonly devise: string;
  /** Reads the module's records; a new function reloads the list. */
  readonly lire: (table: string) => Promise<Enregistrement[]>;
  /** Reads some records by id (see the records access); without it the list reads all again. */
  readonly lireParIds?: AccesDonnees['lireParIds'];
  /** Shows a message in the banner; must keep its identity across renders. */
  readonly signaler: (message: string) => void;
}

export function useListeModule({ definition: def, devise, lire, lireParIds, signaler }: OptionsListe) {
  // The list as it was left in this run, else the module's default sort.
  const [initiale] = useState(() => lireVue(def.id));
  const [enregistrements, setEnregistrements] = useState<Enregistrement[]>([]);
  const [chargement, setChargement] = useState(true);
  const [recherche, setRecherche] = useState(initiale?.recherche ?? '');
  const [filtreStatut, setFiltreStatut] = useState(initiale?.filtreStatut ?? FILTRE_TOUS);
  const [tri, setTri] = useState<{ triColonne: string | null; triSens: SensTri }>({
    triColonne: initiale ? initiale.triColonne : def.triDefaut.colonne,
    triSens: initiale ? initiale.triSens : (def.triDefaut.sens ?? 'desc'),
  });
  // Not remembered with the view: it lasts while the module screen does.
  const [filtreAutre, setFiltreAutre] = useState<FiltreListe | null>(null);
  const [selection, setSelection] = useState<ReadonlySet<string>>(new Set());
  const scrollMemorise = useRef(initiale?.scrollY ?? 0);

  // ------------------------------------------------------------------------------------------
  // Loading

  const charger = useCallback(async () => {
    setChargement(true);
    try {
      const visibles = await lire(def.table);
      setEnregistrements(trierParModification(visibles));
    } catch (e) {
      signaler(`Lecture des données impossible : ${messageErreur(e)}`);
    } finally {
      setChargement(false);
    }
  }, [lire, def.table, signaler]);

  /** Reads these records again and lays them over the list (changes made elsewhere). */
  const actualiser = useCallback(
    async (ids: readonly string[]) => {
      if (!lireParIds) return charger();
      try {
        const { trouves, absents } = await lireParIds(def.table, ids);
        setEnregistrements((actuels) => fusionnerEnregistrements(actuels, trouves, absents));
      } catch (e) {
        signaler(`Lecture des données impossible : ${messageErreur(e)}`);
      }
    },
    [lireParIds, charger, def.table, signaler],
  );

  useEffect(() => {
    void charger().then(() => {
      if (scrollMemorise.current > 0) requestAnimationFrame(() => defiler(scrollMemorise.current));
    });
  }, [charger]);

  // ------------------------------------------------------------------------------------------
  // The displayed list: sorted once per records/sort change, then filtered on every keystroke.

  // Normalise the search texts in the background once the list is drawn.
  useEffect(() => prechaufferRecherche(enregistrements), [enregistrements]);

  const tries = useMemo(
    () => trierEnregistrements(def, enregistrements, tri.triColonne, tri.triSens),
    [def, enregistrements, tri],
  );
  const restreints = useMemo(
    () => (filtreAutre ? tries.filter((e) => correspondFiltre(filtreAutre, e)) : tries),
    [tries, filtreAutre],
  );
  const filtre = useMemo(() => creerFiltreListe(def, restreints), [def, restreints]);
  const affiches = useMemo(() => filtre(recherche, filtreStatut), [filtre, recherche, filtreStatut]);
  // The figures follow the list a moment later, so a keystroke paints the list first.
  const affichesDifferes = useDeferredValue(affiches);
  const indicateurs = useMemo(
    () => valeursIndicateurs(def, affichesDifferes, devise),
    [def, affichesDifferes, devise],
  );

  // ------------------------------------------------------------------------------------------
  // The remembered view and scroll offset

  useEffect(() => {
    memoriserVue(def.id, { recherche, filtreStatut, triColonne: tri.triColonne, triSens: tri.triSens });
  }, [def.id, recherche, filtreStatut, tri]);

  /** Called just before a sub-view replaces the list. */
  function memoriserAvantSousVue() {
    scrollMemorise.current = window.scrollY;
    memoriserVue(def.id, {
      recherche,
      filtreStatut,
      triColonne: tri.triColonne,
      triSens: tri.triSens,
      scrollY: window.scrollY,
    });
  }

  /** Puts the list back where it was when the sub-view opened, once it is drawn again. */
  function restaurerDefilement() {
    const y = scrollMemorise.current;
    requestAnimationFrame(() => defiler(y));
  }

  // ------------------------------------------------------------------------------------------
  // Search, filter, sort and selection

  function effacerFiltres() {
    setRecherche('');
    setFiltreStatut(FILTRE_TOUS);
    setFiltreAutre(null);
  }

  /** The list holds exactly the records of `f`: the search and status filter are cleared. */
  const filtrerPar = useCallback((f: FiltreListe | null) => {
    setRecherche('');
    setFiltreStatut(FILTRE_TOUS);
    setFiltreAutre(f);
  }, []);

  const trierPar = useCallback((cle: string) => setTri((t) => basculerTri(t, cle)), []);

  const selectionner = useCallback((id: string) => {
    setSelection((s) => {
      const suivante = new Set(s);
      if (suivante.has(id)) suivante.delete(id);
      else suivante.add(id);
      return suivante;
    });
  }, []);

  const toutSelectionner = () =>
    setSelection((s) =>
      s.size === affiches.length ? new Set() : new Set(affiches.map((e) => String(e.id))),
    );

  const retirerDeSelection = (ids: readonly string[]) =>
    setSelection((s) => new Set([...s].filter((id) => !ids.includes(id))));

  return {
    enregistrements,
    chargement,
    charger,
    actualiser,
    recherche,
    setRecherche,
    filtreStatut,
    setFiltreStatut,
    effacerFiltres,
    filtreAutre,
    filtrerPar,
    tri,
    trierPar,
    affiches,
    indicateurs,
    selection,
    selectionner,
    toutSelectionner,
    retirerDeSelection,
    memoriserAvantSousVue,
    restaurerDefilement,
  };
}
