// The phone list: a selection box, three chosen columns with, under them, the name of whom the
// record is about, a "⋮" button opening the record's action sheet, and a total row for the money
// columns. Virtualised like the desktop list.
import { memo, useMemo, useRef } from 'react';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../../domain/definition';
import { alignementTelephone, estMontantTelephone } from '../../domain/faitsChamps';
import { formaterMontant } from '../../domain/monnaie';
import { BadgeExemple, BadgeStatut } from './elements';
import { BadgeStock } from '../liens/pieces/BadgeStock';
import { identifiantAffiche } from './liste';
import {
  champSousTitreTelephone,
  colonnesTelephone,
  libelleCourtTelephone,
  ligneTotalTelephone,
} from './telephone';
import { useTrancheVisible } from './virtualisation';

export const HAUTEUR_LIGNE_TELEPHONE = 52;
/** A row with its second line (the client's name under a ticket's reference, date and total). */
export const HAUTEUR_LIGNE_TELEPHONE_SOUS_TITRE = 68;

export interface ProprietesListeTelephone {
  readonly definition: DefinitionModule;
  readonly enregistrements: readonly Enregistrement[];
  readonly selection: ReadonlySet<string>;
  readonly devise: string;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onActions: (e: Enregistrement) => void;
}

function texteTelephone(champ: DefinitionChamp, valeur: unknown, devise: string): string {
  if (estMontantTelephone(champ)) return formaterMontant(valeur ?? 0, devise);
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

interface ProprietesLigne {
  readonly definition: DefinitionModule;
  readonly colonnes: readonly DefinitionChamp[];
  readonly sousTitre: DefinitionChamp | null;
  readonly hauteur: number;
  readonly enregistrement: Enregistrement;
  readonly selectionne: boolean;
  readonly devise: string;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onActions: (e: Enregistrement) => void;
}

const Enregistrement = memo(function Enregistrement({
  definition,
  colonnes,
  sousTitre,
  hauteur,
  enregistrement: e,
  selectionne,
  devise,
  onSelectionner,
  onOuvrir,
  onActions,
}: ProprietesLigne) {
  const id = String(e.id);
  const nom = identifiantAffiche(definition, e);
  return (
    <div
      role="row"
      className={`ligne-telephone${selectionne ? ' selectionnee' : ''}${sousTitre ? ' avec-sous-titre' : ''}`}
      style={{ height: hauteur }}
    >
      <span role="cell" className="colonne-selection">
        <input
          type="checkbox"
          aria-label={`Sélectionner ${String(e[colonnes[0]?.cle ?? ''] ?? '') || id}`}
          checked={selectionne}
          onChange={() => onSelectionner(id)}
        />
      </span>
      {colonnes.map((champ, i) => (
        <span
          role="cell"
          key={champ.cle}
          className="cellule-telephone"
          style={{ textAlign: alignementTelephone(champ) }}
          onClick={() => onOuvrir(e)}
        >
          {i === 0 && e.est_exemple === true && <BadgeExemple court />}
          {champ.type === 'statut' ? (
            <BadgeStatut valeur={e[champ.cle]} />
          ) : (
            <span className="texte-cellule">{texteTelephone(champ, e[champ.cle], devise)}</span>
          )}
          {i === 0 && <BadgeStock table={definition.table} enregistrement={e} />}
        </span>
      ))}
      {sousTitre && (
        <span className="sous-titre-telephone" title={sousTitre.libelle} onClick={() => onOuvrir(e)}>
          {texteTelephone(sousTitre, e[sousTitre.cle], '')}
        </span>
      )}
      <span role="cell" className="colonne-menu">
        <button
          type="button"
          className="bouton-menu"
          aria-label={`Actions pour ${nom}`}
          onClick={() => onActions(e)}
        >
          ⋮
        </button>
      </span>
    </div>
  );
});

export function ListeTelephone(p: ProprietesListeTelephone) {
  const colonnes = useMemo(() => colonnesTelephone(p.definition), [p.definition]);
  const sousTitre = useMemo(() => champSousTitreTelephone(p.definition, colonnes), [p.definition, colonnes]);
  const hauteur = sousTitre ? HAUTEUR_LIGNE_TELEPHONE_SOUS_TITRE : HAUTEUR_LIGNE_TELEPHONE;
  const total = useMemo(
    () => ligneTotalTelephone(colonnes, p.enregistrements, p.devise),
    [colonnes, p.enregistrements, p.devise],
  );
  const corps = useRef<HTMLDivElement>(null);
  const { debut, fin } = useTrancheVisible(corps, p.enregistrements.length, hauteur);
  return (
    <div role="table" className="liste-telephone" aria-label={p.definition.nom}>
      <div role="row" className="ligne-telephone entete-liste">
        <span role="columnheader" className="colonne-selection" />
        {colonnes.map((champ) => (
          <span
            role="columnheader"
            key={champ.cle}
            style={{ textAlign: alignementTelephone(champ) }}
            title={champ.libelle}
          >
            {libelleCourtTelephone(champ.libelle)}
          </span>
        ))}
        <span role="columnheader" className="colonne-menu" />
      </div>
      <div
        ref={corps}
        style={{
          paddingTop: debut * hauteur,
          paddingBottom: (p.enregistrements.length - fin) * hauteur,
        }}
      >
        {p.enregistrements.slice(debut, fin).map((e) => (
          <Enregistrement
            key={String(e.id)}
            definition={p.definition}
            colonnes={colonnes}
            sousTitre={sousTitre}
            hauteur={hauteur}
            enregistrement={e}
            selectionne={p.selection.has(String(e.id))}
            devise={p.devise}
            onSelectionner={p.onSelectionner}
            onOuvrir={p.onOuvrir}
            onActions={p.onActions}
          />
        ))}
      </div>
      {total && (
        <div role="row" className="ligne-telephone total">
          <span role="cell" className="colonne-selection" />
          {total.map((texte, i) => (
            <span
              role="cell"
              key={colonnes[i].cle}
              style={{ textAlign: i === 0 ? 'left' : alignementTelephone(colonnes[i]) }}
            >
              <span className="texte-cellule">{texte}</span>
            </span>
          ))}
          <span role="cell" className="colonne-menu" />
        </div>
      )}
    </div>
  );
}
