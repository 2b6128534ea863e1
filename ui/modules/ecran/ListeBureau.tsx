// The desktop and tablet list: a selection column, the first six list columns, an actions
// column. A click or tap on a value opens the record. Only the rows near the visible part of the
// page are drawn.
import { memo, useMemo, useRef } from 'react';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../../domain/definition';
import { gabaritColonneBureau, type GabaritColonne } from '../../domain/faitsChamps';
import {
  alignementEffectif,
  LIGNE_ENTETE,
  reglagesParDefaut,
  type ReglagesAlignement,
} from '../../documents/alignement';
import { REMBOURRAGE } from '../../documents/geometrie';
import type { AlignementEffectif, Densite } from '../../documents/types';
import type { CelluleChoisie, Portee } from './alignementListe';
import { BadgeExemple, BadgeStatut, texteCellule } from './elements';
import { BadgeStock } from '../liens/pieces/BadgeStock';
import { colonnesBureau, marqueTri, type SensTri } from './liste';
import { useTrancheVisible } from './virtualisation';

/**
 * Height of one desktop row in pixels by table density, room for two lines of text and the
 * density's padding; every row has it (longer values are cut and shown whole on hover), so the
 * list can be virtualised.
 */
export const HAUTEUR_LIGNE_BUREAU: Readonly<Record<Densite, number>> = {
  compact: 44,
  normal: 58,
  confort: 66,
};

/**
 * A cell's alignment and padding. The density's side padding never exceeds the list's own cell
 * margin: the column widths are sized from that margin, and more would cut codes and amounts.
 */
function styleAlignement(a: AlignementEffectif) {
  const [vertical, horizontal] = REMBOURRAGE[a.pad].ecran.split(' ');
  return {
    textAlign: a.h,
    verticalAlign: a.v,
    padding: `${vertical} min(${horizontal}, var(--marge-cellule, ${horizontal}))`,
  };
}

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
  /** The module's alignment settings; the defaults when not given. */
  readonly alignement?: ReglagesAlignement;
  /** The alignment toolbar is on: clicks choose cells instead of opening or sorting. */
  readonly alignementActif?: boolean;
  readonly choisie?: CelluleChoisie | null;
  /** A cell or header chosen for alignment; `activer` turns the toolbar on (double-click). */
  readonly onChoisir?: (c: CelluleChoisie, portee: Portee, activer: boolean) => void;
}

const SANS_REGLAGES = reglagesParDefaut();
const rienAChoisir = () => undefined;

interface Colonne {
  readonly champ: DefinitionChamp;
  readonly gabarit: GabaritColonne;
}

interface ProprietesLigne {
  readonly table: string;
  readonly colonnes: readonly Colonne[];
  readonly enregistrement: Enregistrement;
  readonly selectionne: boolean;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly onSelectionner: (id: string) => void;
  readonly onOuvrir: (e: Enregistrement) => void;
  readonly onModifier: (e: Enregistrement) => void;
  readonly alignement: ReglagesAlignement;
  readonly alignementActif: boolean;
  readonly hauteur: number;
  /** The chosen cell's key when it is in this row. */
  readonly cleChoisie: string | null;
  readonly onChoisir: NonNullable<ProprietesListeBureau['onChoisir']>;
}

const Enregistrement = memo(function Enregistrement({
  table,
  colonnes,
  enregistrement: e,
  selectionne,
  devise,
  peutEcrire,
  onSelectionner,
  onOuvrir,
  onModifier,
  alignement,
  alignementActif,
  hauteur,
  cleChoisie,
  onChoisir,
}: ProprietesLigne) {
  const id = String(e.id);
  const premiere = colonnes[0] ? String(e[colonnes[0].champ.cle] ?? '') : '';
  return (
    <tr className={selectionne ? 'selectionnee' : undefined} style={{ height: hauteur }}>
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
            className={`cellule-bureau gabarit-${gabarit}${cleChoisie === champ.cle ? ' cellule-choisie' : ''}`}
            style={styleAlignement(alignementEffectif(alignement, id, champ.cle, champ))}
            title={texte}
            onClick={() =>
              alignementActif ? onChoisir({ ligneId: id, cle: champ.cle }, 'cellule', false) : onOuvrir(e)
            }
            onDoubleClick={() => onChoisir({ ligneId: id, cle: champ.cle }, 'cellule', true)}
          >
            {i === 0 && e.est_exemple === true && <BadgeExemple />}
            {champ.type === 'statut' ? (
              <BadgeStatut valeur={valeur} />
            ) : (
              <span className="texte-cellule">{texte}</span>
            )}
            {champ.cle === 'stock_actuel' && <BadgeStock table={table} enregistrement={e} />}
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

export function ListeBureau(props: ProprietesListeBureau) {
  const p = {
    ...props,
    alignement: props.alignement ?? SANS_REGLAGES,
    alignementActif: props.alignementActif ?? false,
    choisie: props.choisie ?? null,
    onChoisir: props.onChoisir ?? rienAChoisir,
  };
  const colonnes = useMemo(
    () =>
      colonnesBureau(p.definition).map((champ, i) => ({
        champ,
        gabarit: gabaritColonneBureau(champ, i === 0),
      })),
    [p.definition],
  );
  const corps = useRef<HTMLTableSectionElement>(null);
  const hauteur = HAUTEUR_LIGNE_BUREAU[p.alignement.densiteGlobale];
  const { debut, fin } = useTrancheVisible(corps, p.enregistrements.length, hauteur);
  const indice = p.alignementActif
    ? 'Cliquer pour aligner cette colonne'
    : 'Cliquer pour trier (double-clic pour aligner)';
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
              const a = alignementEffectif(p.alignement, LIGNE_ENTETE, champ.cle, champ);
              const entete = { ligneId: LIGNE_ENTETE, cle: champ.cle };
              const choisi = p.choisie?.ligneId === LIGNE_ENTETE && p.choisie.cle === champ.cle;
              return (
                <th
                  key={champ.cle}
                  className={choisi ? 'cellule-choisie' : undefined}
                  style={styleAlignement(a)}
                  aria-sort={marque === '' ? undefined : p.tri.triSens === 'asc' ? 'ascending' : 'descending'}
                >
                  <button
                    type="button"
                    className={`entete-tri aligne-${a.h}`}
                    onClick={(ev) => {
                      if (p.alignementActif) p.onChoisir(entete, 'colonne', false);
                      // The second click of a double-click does not sort the column back.
                      else if (ev.detail < 2) p.onTrier(champ.cle);
                    }}
                    onDoubleClick={() => p.onChoisir(entete, 'colonne', true)}
                    title={indice}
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
              <td colSpan={largeurColonnes} style={{ height: debut * hauteur }} />
            </tr>
          )}
          {p.enregistrements.slice(debut, fin).map((e) => (
            <Enregistrement
              key={String(e.id)}
              table={p.definition.table}
              colonnes={colonnes}
              enregistrement={e}
              selectionne={p.selection.has(String(e.id))}
              devise={p.devise}
              peutEcrire={p.peutEcrire}
              onSelectionner={p.onSelectionner}
              onOuvrir={p.onOuvrir}
              onModifier={p.onModifier}
              alignement={p.alignement}
              alignementActif={p.alignementActif}
              hauteur={hauteur}
              cleChoisie={p.choisie?.ligneId === String(e.id) ? p.choisie.cle : null}
              onChoisir={p.onChoisir}
            />
          ))}
          {fin < p.enregistrements.length && (
            <tr aria-hidden="true" className="espaceur">
              <td colSpan={largeurColonnes} style={{ height: (p.enregistrements.length - fin) * hauteur }} />
            </tr>
          )}
        </tbody>
      </table>
    </div>
  );
}
