// State of the alignment toolbar: on or off, the scope of the next choice and the chosen cell or
// header. Each choice is stored at once through the module's alignment settings.
import { useState } from 'react';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { reglagesParDefaut, type Ajustement, type ReglagesAlignement } from '../../documents/alignement';
import { appliquerAjustement, type CelluleChoisie, type Portee } from './alignementListe';
import { colonnesBureau } from './liste';

interface OptionsBarre {
  readonly definition: DefinitionModule;
  readonly affiches: readonly Enregistrement[];
  readonly alignement: ReglagesAlignement;
  readonly changer: (r: ReglagesAlignement) => void;
}

export function useBarreAlignement({ definition, affiches, alignement, changer }: OptionsBarre) {
  const [actif, setActif] = useState(false);
  const [portee, setPortee] = useState<Portee>('cellule');
  const [choisie, setChoisie] = useState<CelluleChoisie | null>(null);

  return {
    actif,
    portee,
    choisie,
    setPortee,
    /** Turning on with nothing chosen picks the first row's first column. */
    basculer: () => {
      const suivant = !actif;
      setActif(suivant);
      const premiere = colonnesBureau(definition)[0];
      if (suivant && !choisie && affiches.length > 0 && premiere) {
        setChoisie({ ligneId: String(affiches[0].id), cle: premiere.cle });
        setPortee('cellule');
      }
    },
    choisir: (c: CelluleChoisie, p: Portee, activer: boolean) => {
      setChoisie(c);
      setPortee(p);
      if (activer) setActif(true);
    },
    ajuster: (partiel: Ajustement) => changer(appliquerAjustement(alignement, choisie, portee, partiel)),
    reinitialiser: () => changer(reglagesParDefaut()),
  };
}
