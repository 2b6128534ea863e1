// The two kinds of line every block of the home screen draws: a figure that opens the list it
// counts, and one record that opens its view.
import type { ReactNode } from 'react';

export function LigneChiffre(p: {
  readonly libelle: ReactNode;
  readonly valeur: ReactNode;
  /** The count behind the line, for the checks that compare it with the list it opens. */
  readonly nombre: number;
  readonly cle: string;
  readonly onOuvrir: () => void;
  readonly detail?: ReactNode;
}) {
  return (
    <li>
      <button
        type="button"
        className="ligne-tableau"
        data-chiffre={p.cle}
        data-nombre={p.nombre}
        onClick={p.onOuvrir}
      >
        <span className="ligne-tableau-libelle">{p.libelle}</span>
        <strong className="ligne-tableau-valeur">{p.valeur}</strong>
      </button>
      {p.detail}
    </li>
  );
}

export function LigneFiche(p: {
  readonly code: string;
  readonly texte: string;
  readonly apres: string;
  readonly onOuvrir: () => void;
  readonly children?: ReactNode;
}) {
  return (
    <li className="ligne-fiche">
      <button type="button" className="lien-fiche" onClick={p.onOuvrir}>
        <span className="lien-fiche-code">{p.code}</span>
        {p.texte && <span className="lien-fiche-texte">{p.texte}</span>}
        <span className="lien-fiche-apres">{p.apres}</span>
      </button>
      {p.children}
    </li>
  );
}

/** A block's frame: its heading, then its lines, or a short wait while its records are read. */
export function Bloc(p: {
  readonly titre: string;
  readonly id: string;
  readonly pret: boolean;
  readonly alerte?: boolean;
  readonly children: ReactNode;
}) {
  return (
    <section
      className={`carte bloc-tableau${p.alerte ? ' alerte' : ''}`}
      aria-labelledby={p.id}
      aria-busy={!p.pret}
    >
      <h2 id={p.id} className="bloc-tableau-titre">
        {p.titre}
      </h2>
      {p.pret ? p.children : <p className="texte-doux">Lecture…</p>}
    </section>
  );
}
