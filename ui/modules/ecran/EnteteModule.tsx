// The list's heading: the module name, the counter under it and the key figures.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { texteCompteur } from './indicateurs';

interface ProprietesEntete {
  readonly definition: DefinitionModule;
  readonly affiches: readonly Enregistrement[];
  readonly peutEcrire: boolean;
  readonly indicateurs: readonly { readonly libelle: string; readonly valeur: string }[];
}

export function EnteteModule({ definition: def, affiches, peutEcrire, indicateurs }: ProprietesEntete) {
  return (
    <>
      <header className="entete-module">
        <h1>{def.nom}</h1>
        <p className="compteur">{texteCompteur(affiches, peutEcrire)}</p>
      </header>
      <div className="indicateurs">
        {indicateurs.map((i) => (
          <div key={i.libelle} className="indicateur">
            <span className="indicateur-libelle">{i.libelle}</span>
            <strong className="indicateur-valeur">{i.valeur}</strong>
          </div>
        ))}
      </div>
    </>
  );
}
