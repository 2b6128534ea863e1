// The desktop and tablet list: a selection column, the first six list columns, an actions
// column. Only the rows near the visible part of the page are drawn.
import { memo, useRef } from 'react';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../../domain/definition';
import { alignementBureau, LARGEUR_COLONNE_REFERENCE, largeurColonneBureau } from '../../domain/faitsChamps';
import { BadgeExemple, BadgeStatut, texteCellule } from './elements';
import { colonnesBureau, texteEnTete, type SensTri } from './liste';
import { useTrancheVisible } from './virtualisation';

/** Height of one desktop row in pixels; every row has it, so the list can be virtualised. */
export const HAUTEUR_LIGNE_BUREAU = 44;

export interface ProprietesListeBureau {
  readonly definition: DefinitionModule;
  readonly enregistrements: readonly Enregistrement[];
  readonly selection: ReadonlySet<string>;
  readonly tri: { triColonne: string | null; triSens: SensTri };
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly onTrier: (cle: string) => void;
  readonly onToutSelectionner: () => void;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onModifier: (e: Enregistrement) => void;
}

interface ProprietesLigne {
  readonly colonnes: readonly DefinitionChamp[];
  readonly enregistrement: Enregistrement;
  readonly selectionne: boolean;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onModifier: (e: Enregistrement) => void;
}

const Enregistrement = memo(function Enregistrement({
  colonnes,
  enregistrement: e,
  selectionne,
  devise,
  peutEcrire,
  onSelectionner,
  onOuvrir,
  onModifier,
}: ProprietesLigne) {
  const id = String(e.id);
  const premiere = colonnes[0] ? String(e[colonnes[0].cle] ?? '') : '';
  return (
    <tr className={selectionne ? 'selectionnee' : undefined} style={{ height: HAUTEUR_LIGNE_BUREAU }}>
      <td className="colonne-selection">
        <input
          type="checkbox"
          aria-label={`Sélectionner ${premiere || id}`}
          checked={selectionne}
          onChange={() => onSelectionner(id)}
        />
      </td>
      {colonnes.map((champ, i) => {
        const valeur = e[champ.cle];
        const texte = texteCellule(champ, valeur, devise);
        return (
          <td key={champ.cle} style={{ textAlign: alignementBureau(champ) }} title={texte}>
            {i === 0 && e.est_exemple === true && <BadgeExemple />}
            {champ.type === 'statut' ? <BadgeStatut valeur={valeur} /> : texte}
          </td>
        );
      })}
      <td className="colonne-actions">
        <button type="button" className="bouton-ligne" onClick={() => onOuvrir(e)}>
          Ouvrir
        </button>
        {peutEcrire && (
          <button
            type="button"
            className="bouton-ligne bouton-ligne-icone"
            aria-label="Modifier"
            title="Modifier"
            onClick={() => onModifier(e)}
          >
            ✎
          </button>
        )}
      </td>
    </tr>
  );
});

export function ListeBureau(p: ProprietesListeBureau) {
  const colonnes = colonnesBureau(p.definition);
  const corps = useRef<HTMLTableSectionElement>(null);
  const { debut, fin } = useTrancheVisible(corps, p.enregistrements.length, HAUTEUR_LIGNE_BUREAU);
  const tout = p.enregistrements.length > 0 && p.selection.size === p.enregistrements.length;
  const largeurColonnes = colonnes.length + 2;
  return (
    <div className="liste-bureau">
      <table>
        <colgroup>
          <col style={{ width: 44 }} />
          {colonnes.map((c, i) => (
            <col
              key={c.cle}
              style={{ width: i === 0 ? LARGEUR_COLONNE_REFERENCE : largeurColonneBureau(c) }}
            />
          ))}
          <col style={{ width: p.peutEcrire ? 150 : 96 }} />
        </colgroup>
        <thead>
          <tr>
            <th className="colonne-selection">
              <input
                type="checkbox"
                aria-label="Tout sélectionner"
                checked={tout}
                onChange={p.onToutSelectionner}
              />
            </th>
            {colonnes.map((champ) => (
              <th
                key={champ.cle}
                style={{ textAlign: alignementBureau(champ) }}
                aria-sort={
                  p.tri.triColonne === champ.cle
                    ? p.tri.triSens === 'asc'
                      ? 'ascending'
                      : 'descending'
                    : undefined
                }
              >
                <button
                  type="button"
                  className="entete-tri"
                  onClick={() => p.onTrier(champ.cle)}
                  title={champ.libelle}
                >
                  {texteEnTete(champ, p.tri)}
                </button>
              </th>
            ))}
            <th className="colonne-actions">Actions</th>
          </tr>
        </thead>
        <tbody ref={corps}>
          {debut > 0 && (
            <tr aria-hidden="true" className="espaceur">
              <td colSpan={largeurColonnes} style={{ height: debut * HAUTEUR_LIGNE_BUREAU }} />
            </tr>
          )}
          {p.enregistrements.slice(debut, fin).map((e) => (
            <Enregistrement
              key={String(e.id)}
              colonnes={colonnes}
              enregistrement={e}
              selectionne={p.selection.has(String(e.id))}
              devise={p.devise}
              peutEcrire={p.peutEcrire}
              onSelectionner={p.onSelectionner}
              onOuvrir={p.onOuvrir}
              onModifier={p.onModifier}
            />
          ))}
          {fin < p.enregistrements.length && (
            <tr aria-hidden="true" className="espaceur">
              <td
                colSpan={largeurColonnes}
                style={{ height: (p.enregistrements.length - fin) * HAUTEUR_LIGNE_BUREAU }}
              />
            </tr>
          )}
        </tbody>
      </table>
    </div>
  );
}
