// The bar above the list while the alignment toolbar is on: the target, the scope, the
// horizontal, vertical and padding choices, and the reset. Each choice is saved and applied at once.
import type { AlignementHorizontal, AlignementVertical, Densite } from '../../documents/types';
import type { AlignementEffectif } from '../../documents/types';
import type { Portee } from './alignementListe';

interface ProprietesBarreAlignement {
  readonly cible: string;
  readonly selection: boolean;
  readonly portee: Portee;
  readonly affiche: AlignementEffectif;
  readonly onPortee: (p: Portee) => void;
  readonly onHorizontal: (h: AlignementHorizontal) => void;
  readonly onVertical: (v: AlignementVertical) => void;
  readonly onMarges: (d: Densite) => void;
  readonly onReinitialiser: () => void;
}

function Groupe<T extends string>(p: {
  libelle: string;
  choix: readonly (readonly [T, string])[];
  valeur: T;
  desactive?: boolean;
  onChoisir: (v: T) => void;
}) {
  return (
    <div className="groupe-alignement" role="group" aria-label={p.libelle}>
      <span className="texte-doux">{p.libelle}</span>
      {p.choix.map(([valeur, texte]) => (
        <button
          key={valeur}
          type="button"
          className={`bouton${p.valeur === valeur ? ' actif' : ''}`}
          aria-pressed={p.valeur === valeur}
          disabled={p.desactive}
          onClick={() => p.onChoisir(valeur)}
        >
          {texte}
        </button>
      ))}
    </div>
  );
}

export function BarreAlignement(p: ProprietesBarreAlignement) {
  return (
    <div className="barre-alignement" role="region" aria-label="Alignement du tableau">
      <strong className="cible-alignement">{p.cible}</strong>
      <Groupe
        libelle="Portée"
        choix={[
          ['cellule', 'Cellule'],
          ['colonne', 'Colonne'],
        ]}
        valeur={p.portee}
        onChoisir={p.onPortee}
      />
      <Groupe
        libelle="Horizontal"
        choix={[
          ['left', 'Gauche'],
          ['center', 'Centré'],
          ['right', 'Droite'],
        ]}
        valeur={p.affiche.h}
        desactive={!p.selection}
        onChoisir={p.onHorizontal}
      />
      <Groupe
        libelle="Vertical"
        choix={[
          ['top', 'Haut'],
          ['middle', 'Milieu'],
          ['bottom', 'Bas'],
        ]}
        valeur={p.affiche.v}
        desactive={!p.selection}
        onChoisir={p.onVertical}
      />
      <Groupe
        libelle="Marges"
        choix={[
          ['compact', 'Compact'],
          ['normal', 'Normal'],
          ['confort', 'Confort'],
        ]}
        valeur={p.affiche.pad}
        onChoisir={p.onMarges}
      />
      <button type="button" className="bouton" onClick={p.onReinitialiser}>
        Réinitialiser
      </button>
    </div>
  );
}
