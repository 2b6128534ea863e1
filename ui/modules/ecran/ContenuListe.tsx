// What stands in the list's place: the loading text, the empty states, or the list itself (the
// phone list in phone mode, else the desktop table).
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import type { ReglagesAlignement } from '../../documents/alignement';
import type { CelluleChoisie, Portee } from './alignementListe';
import type { SensTri } from './liste';
import { ListeBureau } from './ListeBureau';
import { ListeTelephone } from './ListeTelephone';

interface ProprietesContenuListe {
  readonly definition: DefinitionModule;
  readonly chargement: boolean;
  /** Every loaded record, before search and filter. */
  readonly enregistrements: readonly Enregistrement[];
  readonly affiches: Enregistrement[];
  readonly selection: ReadonlySet<string>;
  readonly tri: { readonly triColonne: string | null; readonly triSens: SensTri };
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly modeTelephone: boolean;
  readonly onCreer: () => void;
  readonly onEffacerFiltres: () => void;
  readonly onTrier: (cle: string) => void;
  readonly onToutSelectionner: () => void;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onModifier: (e: Enregistrement) => void;
  readonly onActions: (e: Enregistrement) => void;
  readonly alignement: ReglagesAlignement;
  /** While the alignment toolbar is on, a phone shows the desktop table too, to choose cells. */
  readonly alignementActif: boolean;
  readonly choisie: CelluleChoisie | null;
  readonly onChoisir: (c: CelluleChoisie, portee: Portee, activer: boolean) => void;
}

export function ContenuListe(p: ProprietesContenuListe) {
  const def = p.definition;
  if (p.chargement && p.enregistrements.length === 0)
    return <p className="etat-vide">Chargement des données locales...</p>;
  if (p.enregistrements.length === 0)
    return (
      <div className="etat-vide">
        <p>Aucun élément enregistré dans {def.nom}.</p>
        {p.peutEcrire && (
          <button type="button" className="bouton principal" onClick={p.onCreer}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  if (p.affiches.length === 0)
    return (
      <div className="etat-vide">
        <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
        <button type="button" className="bouton" onClick={p.onEffacerFiltres}>
          Effacer les filtres
        </button>
      </div>
    );
  if (p.modeTelephone && !p.alignementActif)
    return (
      <ListeTelephone
        definition={def}
        enregistrements={p.affiches}
        selection={p.selection}
        devise={p.devise}
        onSelectionner={p.onSelectionner}
        onOuvrir={p.onOuvrir}
        onActions={p.onActions}
      />
    );
  return (
    <ListeBureau
      definition={def}
      enregistrements={p.affiches}
      selection={p.selection}
      tri={p.tri}
      devise={p.devise}
      peutEcrire={p.peutEcrire}
      onTrier={p.onTrier}
      onToutSelectionner={p.onToutSelectionner}
      onSelectionner={p.onSelectionner}
      onOuvrir={p.onOuvrir}
      onModifier={p.onModifier}
      alignement={p.alignement}
      alignementActif={p.alignementActif}
      choisie={p.choisie}
      onChoisir={p.onChoisir}
    />
  );
}
