// The orientation remembered for each kind of document offered here. The memory is read when the
// screen opens, and each choice is stored at once.
import { useState } from 'react';
import type { Stockage } from '../../store/stockage';
import { libelleCourtOrientation } from '../geometrie';
import {
  definirOrientation,
  lireMemoireOrientation,
  reinitialiserOrientations,
  type MemoireOrientation,
} from '../orientation';
import { SelecteurOrientation } from '../SelecteurOrientation';
import type { Orientation, TypeDocument } from '../types';

const LIGNES: readonly { type: TypeDocument; libelle: string; confirmation: string }[] = [
  {
    type: 'fiche',
    libelle: 'Fiches individuelles',
    confirmation: 'Orientation des fiches individuelles enregistrée : ',
  },
  {
    type: 'liste',
    libelle: 'États récapitulatifs & tableaux',
    confirmation: 'Orientation des états récapitulatifs enregistrée : ',
  },
  {
    type: 'vierge',
    libelle: 'Fiches vierges terrain (PDF)',
    confirmation: 'Orientation des fiches vierges enregistrée : ',
  },
];

interface Proprietes {
  stockage: Stockage | undefined;
  signaler: (message: string) => void;
}

export function SectionOrientation({ stockage, signaler }: Proprietes) {
  const [memoire, setMemoire] = useState<MemoireOrientation>(() => lireMemoireOrientation(stockage));

  function choisir(ligne: (typeof LIGNES)[number], o: Orientation) {
    setMemoire(definirOrientation(stockage, ligne.type, o));
    signaler(`${ligne.confirmation}${libelleCourtOrientation(o)}.`);
  }

  return (
    <section id="reglages-orientation" className="carte section-reglages" aria-labelledby="titre-orientation">
      <h2 id="titre-orientation" tabIndex={-1}>
        Orientation par défaut des impressions et exports PDF
      </h2>
      <p className="texte-doux">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers
        PDF. Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      {LIGNES.map((l) => (
        <div key={l.type} className="ligne-orientation" role="group" aria-label={l.libelle}>
          <span className="libelle">{l.libelle}</span>
          <SelecteurOrientation type={l.type} valeur={memoire[l.type]} onChange={(o) => choisir(l, o)} />
        </div>
      ))}
      <div className="rangee-boutons">
        <button
          type="button"
          className="bouton"
          onClick={() => {
            setMemoire(reinitialiserOrientations(stockage));
            signaler(
              'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
            );
          }}
        >
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </section>
  );
}
