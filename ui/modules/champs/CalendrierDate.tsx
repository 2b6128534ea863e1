// The calendar popover of a date field: ten-year steps, month and year choices, a Monday-first
// month grid and the footer actions. It only draws what it is given and reports choices.
import {
  ANNEE_MAX_CALENDRIER,
  ANNEE_MIN_CALENDRIER,
  JOURS_SEMAINE,
  NOMS_MOIS,
  PAS_DECENNIE,
  borneAnneeCalendrier,
  grilleMois,
  type MoisAffiche,
} from '../../domain/calendrier';
import './champs.css';

const ANNEES = Array.from(
  { length: ANNEE_MAX_CALENDRIER - ANNEE_MIN_CALENDRIER + 1 },
  (_, i) => ANNEE_MIN_CALENDRIER + i,
);

export interface ProprietesCalendrierDate {
  /** The field's full label, used in the dialog's accessible name. */
  readonly libelle: string;
  readonly affiche: MoisAffiche;
  /** Day of the field's valid date when it lies in the shown month. */
  readonly jourActif: number | null;
  /** Anchor the popover to the field's right edge (the field sits near the window's right side). */
  readonly aligneADroite?: boolean;
  readonly onAfficher: (affiche: MoisAffiche) => void;
  readonly onChoisirJour: (jour: number) => void;
  readonly onAujourdhui: () => void;
  readonly onSysteme: () => void;
  readonly onFermer: () => void;
}

export function CalendrierDate({
  libelle,
  affiche,
  jourActif,
  aligneADroite = false,
  onAfficher,
  onChoisirJour,
  onAujourdhui,
  onSysteme,
  onFermer,
}: ProprietesCalendrierDate) {
  const { annee, mois } = affiche;
  return (
    <div
      className={aligneADroite ? 'calendrier-date a-droite' : 'calendrier-date'}
      role="dialog"
      aria-label={`Calendrier ${libelle}`}
    >
      <div className="calendrier-date-navigation">
        <button
          type="button"
          title="Reculer de 10 ans"
          onClick={() => onAfficher({ annee: borneAnneeCalendrier(annee - PAS_DECENNIE), mois })}
        >
          -10a
        </button>
        <select
          aria-label="Mois"
          value={mois}
          onChange={(e) => onAfficher({ annee, mois: Number(e.target.value) })}
        >
          {NOMS_MOIS.map((nom, i) => (
            <option key={nom} value={i + 1}>
              {nom}
            </option>
          ))}
        </select>
        <select
          aria-label="Année"
          value={annee}
          onChange={(e) => onAfficher({ annee: Number(e.target.value), mois })}
        >
          {ANNEES.map((a) => (
            <option key={a} value={a}>
              {a}
            </option>
          ))}
        </select>
        <button
          type="button"
          title="Avancer de 10 ans"
          onClick={() => onAfficher({ annee: borneAnneeCalendrier(annee + PAS_DECENNIE), mois })}
        >
          +10a
        </button>
      </div>
      <div className="calendrier-date-grille">
        {JOURS_SEMAINE.map((j) => (
          <span key={j} className="calendrier-date-jour-semaine">
            {j}
          </span>
        ))}
        {grilleMois(annee, mois).map((jour, i) =>
          jour === null ? (
            <span key={`vide-${i}`} className="calendrier-date-vide" />
          ) : (
            <button
              key={jour}
              type="button"
              className={jour === jourActif ? 'calendrier-date-jour actif' : 'calendrier-date-jour'}
              aria-current={jour === jourActif ? 'date' : undefined}
              onClick={() => onChoisirJour(jour)}
            >
              {jour}
            </button>
          ),
        )}
      </div>
      <div className="calendrier-date-pied">
        <button type="button" onClick={onAujourdhui}>
          Aujourd&apos;hui
        </button>
        <button type="button" title="Sélecteur système" onClick={onSysteme}>
          Système
        </button>
        <button type="button" onClick={onFermer}>
          Fermer
        </button>
      </div>
    </div>
  );
}
