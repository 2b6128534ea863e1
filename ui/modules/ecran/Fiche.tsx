// The record view: every field of one record with its short label, what is linked to it, and the
// record's actions.
import type { ReactNode } from 'react';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { presentationChamp } from '../../domain/presentation';
import { SelecteurOrientation } from '../../documents/SelecteurOrientation';
import type { Orientation } from '../../documents/types';
import { BadgeStatut, texteCellule } from './elements';

/** A shown value longer than this takes the full width of the record view. */
const LONGUEUR_VALEUR_COURTE = 26;

export interface ProprietesFiche {
  readonly definition: DefinitionModule;
  readonly enregistrement: Enregistrement;
  readonly devise: string;
  readonly modeTelephone: boolean;
  readonly peutEcrire: boolean;
  readonly peutSupprimer: boolean;
  readonly onSupprimer: () => void;
  readonly onModifier: () => void;
  readonly orientation: Orientation;
  readonly onOrientation: (o: Orientation) => void;
  readonly onWhatsApp: () => void;
  readonly onApercu: () => void;
  readonly onImprimer: () => void;
  readonly onExporter: () => void;
  /** Sections shown under the fields (what other records say about this one). */
  readonly complements?: ReactNode;
}

export function titreFiche(def: DefinitionModule, e: Enregistrement): string {
  const premiere = e[def.colonnes[0]];
  const reference =
    premiere === undefined || premiere === null || premiere === ''
      ? String(e.id ?? '').slice(0, 8)
      : String(premiere);
  return `Fiche ${def.objetCentral} — ${reference}`;
}

export function Fiche({
  definition: def,
  enregistrement: e,
  devise,
  modeTelephone,
  peutEcrire,
  peutSupprimer,
  onSupprimer,
  onModifier,
  orientation,
  onOrientation,
  onWhatsApp,
  onApercu,
  onImprimer,
  onExporter,
  complements,
}: ProprietesFiche) {
  const statut = def.champs.find((c) => c.type === 'statut');
  return (
    <article className="fiche" aria-label={titreFiche(def, e)}>
      <header className="fiche-entete">
        <h2>{titreFiche(def, e)}</h2>
        <p className="texte-doux">
          Version {String(e.version_enregistrement ?? 1)} {statut && <BadgeStatut valeur={e[statut.cle]} />}
        </p>
      </header>
      <dl className={`fiche-champs${modeTelephone ? ' deux-colonnes' : ''}`}>
        {def.champs.map((champ) => {
          const valeur = e[champ.cle];
          const manque = valeur === undefined || valeur === null || valeur === '';
          const texte = manque ? '—' : texteCellule(champ, valeur, devise);
          const large = champ.type === 'textarea' || texte.length > LONGUEUR_VALEUR_COURTE;
          return (
            <div key={champ.cle} className={`fiche-champ${large ? ' large' : ''}`}>
              <dt title={champ.libelle}>{presentationChamp(champ, devise).label}</dt>
              <dd>{champ.type === 'statut' && !manque ? <BadgeStatut valeur={valeur} /> : texte}</dd>
            </div>
          );
        })}
      </dl>
      {complements}
      <div className="fiche-actions">
        {peutSupprimer && (
          <button type="button" className="bouton danger" onClick={onSupprimer}>
            Supprimer
          </button>
        )}
        {peutEcrire && (
          <button type="button" className="bouton" onClick={onModifier}>
            Modifier
          </button>
        )}
        <button type="button" className="bouton" onClick={onWhatsApp}>
          WhatsApp
        </button>
        <SelecteurOrientation type="fiche" valeur={orientation} onChange={onOrientation} compact />
        <button type="button" className="bouton" onClick={onApercu}>
          Aperçu
        </button>
        <button type="button" className="bouton" onClick={onImprimer}>
          Imprimer
        </button>
        <button type="button" className="bouton principal" onClick={modeTelephone ? onApercu : onExporter}>
          {modeTelephone ? 'PDF interne' : 'Exporter PDF'}
        </button>
      </div>
    </article>
  );
}
