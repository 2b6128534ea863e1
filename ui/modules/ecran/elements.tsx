// Small pieces the module screen and the form share: the status badge, the example badge and the
// text of a cell.
import type { DefinitionChamp } from '../../domain/definition';
import { estMontantListe } from '../../domain/faitsChamps';
import { formaterMontant } from '../../domain/monnaie';
import { couleurStatut, TEINTES_STATUT } from './liste';

export function BadgeStatut({ valeur }: { valeur: unknown }) {
  const texte = String(valeur ?? '');
  if (texte === '') return null;
  return (
    <span className="badge-statut" style={{ background: TEINTES_STATUT[couleurStatut(texte)] }} title={texte}>
      {texte}
    </span>
  );
}

export function BadgeExemple({ court = false }: { court?: boolean }) {
  return <span className="badge-exemple">{court ? 'EX' : 'EXEMPLE'}</span>;
}

/** The text of a list cell or record-view value: money for amount-like fields, else the value as text. */
export function texteCellule(champ: DefinitionChamp, valeur: unknown, devise: string): string {
  if (estMontantListe(champ)) return formaterMontant(valeur ?? 0, devise);
  return valeur === undefined || valeur === null ? '' : String(valeur);
}
