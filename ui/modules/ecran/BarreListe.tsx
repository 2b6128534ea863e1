// The bar over the list: the search, the status filter and, for a role that may write, "+". Enter
// in the search hands its text over, so a code typed whole (or by a barcode scanner) can open
// its record.
import { champStatut, type DefinitionModule } from '../../domain/definition';
import { FILTRE_TOUS } from './liste';

interface ProprietesBarreListe {
  readonly definition: DefinitionModule;
  readonly recherche: string;
  readonly filtreStatut: string;
  readonly peutEcrire: boolean;
  readonly onRechercher: (texte: string) => void;
  readonly onValider?: (texte: string) => void | Promise<void>;
  readonly onFiltrer: (statut: string) => void;
  readonly onAjouter: () => void;
}

export function BarreListe(p: ProprietesBarreListe) {
  const def = p.definition;
  const optionsStatut = champStatut(def).options ?? [];
  return (
    <div className="barre-liste">
      <input
        type="search"
        className="recherche"
        aria-label={`Rechercher dans ${def.nom}`}
        placeholder="Rechercher…"
        value={p.recherche}
        onChange={(e) => p.onRechercher(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') void p.onValider?.(e.currentTarget.value);
        }}
      />
      <select
        aria-label="Filtrer par statut"
        value={p.filtreStatut}
        onChange={(e) => p.onFiltrer(e.target.value)}
      >
        <option value={FILTRE_TOUS}>Tous</option>
        {optionsStatut.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
      {p.peutEcrire && (
        <button
          type="button"
          className="bouton principal carre"
          aria-label={`Ajouter ${def.objetCentral}`}
          onClick={p.onAjouter}
        >
          +
        </button>
      )}
    </div>
  );
}
