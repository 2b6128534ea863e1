// The desktop and tablet list: a selection column, the first six list columns, an actions
// column. A click or tap on a value opens the record. Only the rows near the visible part of the
// page are drawn.
import { memo, useMemo, useRef } from 'react';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../../domain/definition';
import { alignementBureau, gabaritColonneBureau, type GabaritColonne } from '../../domain/faitsChamps';
import { BadgeExemple, BadgeStatut, texteCellule } from './elements';
import { colonnesBureau, marqueTri, type SensTri } from './liste';
import { useTrancheVisible } from './virtualisation';

/**
 * Height of one desktop row in pixels, room for two lines of text; every row has it (longer
 * values are cut and shown whole on hover), so the list can be virtualised.
 */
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

interface Colonne {
  readonly champ: DefinitionChamp;
  readonly gabarit: GabaritColonne;
}

interface ProprietesLigne {
  readonly colonnes: readonly Colonne[];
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
  const premiere = colonnes[0] ? String(e[colonnes[0].champ.cle] ?? '') : '';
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
      {colonnes.map(({ champ, gabarit }, i) => {
        const valeur = e[champ.cle];
        const texte = texteCellule(champ, valeur, devise);
        return (
          <td
            key={champ.cle}
            className={`cellule-bureau gabarit-${gabarit}`}
            style={{ textAlign: alignementBureau(champ) }}
            title={texte}
            onClick={() => onOuvrir(e)}
          >
            {i === 0 && e.est_exemple === true && <BadgeExemple />}
            {champ.type === 'statut' ? (
              <BadgeStatut valeur={valeur} />
            ) : (
              <span className="texte-cellule">{texte}</span>
            )}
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
  const colonnes = useMemo(
    () =>
      colonnesBureau(p.definition).map((champ, i) => ({
        champ,
        gabarit: gabaritColonneBureau(champ, i === 0),
      })),
    [p.definition],
  );
  const corps = useRef<HTMLTableSectionElement>(null);
  const { debut, fin } = useTrancheVisible(corps, p.enregistrements.length, HAUTEUR_LIGNE_BUREAU);
  const tout = p.enregistrements.length > 0 && p.selection.size === p.enregistrements.length;
  const largeurColonnes = colonnes.length + 2;
  return (
    <div className="liste-bureau">
      <table>
        <colgroup>
          <col className="gabarit-selection" />
          {colonnes.map(({ champ, gabarit }) => (
            <col key={champ.cle} className={`gabarit-${gabarit}`} />
          ))}
          <col className={p.peutEcrire ? 'gabarit-actions' : 'gabarit-actions lecture'} />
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
            {colonnes.map(({ champ }) => {
              const marque = marqueTri(champ, p.tri);
              return (
                <th
                  key={champ.cle}
                  style={{ textAlign: alignementBureau(champ) }}
                  aria-sort={marque === '' ? undefined : p.tri.triSens === 'asc' ? 'ascending' : 'descending'}
                >
                  <button
                    type="button"
                    className={`entete-tri aligne-${alignementBureau(champ)}`}
                    onClick={() => p.onTrier(champ.cle)}
                    title={champ.libelle}
                    aria-label={champ.libelle + marque}
                  >
                    <span className="libelle-entete">{champ.libelle}</span>
                    {marque !== '' && <span className="marque-tri">{marque.trim()}</span>}
                  </button>
                </th>
              );
            })}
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
