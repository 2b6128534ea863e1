// The date field: a JJ/MM/AAAA text input with a typing mask and a live check, a calendar
// popover and the platform's own date picker as a last resort. It never refuses what is typed:
// the masked text always goes up to the form, and messages only explain what is wrong.
import { useEffect, useId, useRef, useState, type CSSProperties } from 'react';
import { jourActif, moisAOuvrir, type MoisAffiche } from '../../domain/calendrier';
import {
  dateDuJour,
  formerDate,
  isoVersDate,
  masquerSaisieDate,
  segmentSousCurseur,
  validerDate,
  verifierDateEnSaisie,
  verifierDateEnSortie,
  type ResultatDate,
} from '../../domain/dates';
import { presentationChamp } from '../../domain/presentation';
import { CalendrierDate } from './CalendrierDate';
import { signalerCalendrierOuvert } from './calendrierOuvert';
import './champs.css';

/** Two touch ends closer than this (ms) make a double tap. */
const DELAI_DOUBLE_TOUCHE_MS = 320;
/** Width of the popover (px, as in the style sheet) and the margin it keeps from the window's edge. */
const LARGEUR_CALENDRIER_PX = 320;
const MARGE_FENETRE_PX = 12;

export interface ProprietesChampDate {
  /** Full label of the field; the shown label is derived from it. */
  readonly libelle: string;
  readonly cle: string;
  readonly obligatoire?: boolean;
  /** The date text held by the form. */
  readonly valeur: string;
  /** The form's message for this field, shown when the field has none of its own. */
  readonly erreur?: string | null;
  /** Called with the new date text on every change. */
  readonly onChange: (valeur: string) => void;
  /** Layout given by the form (width within its row). */
  readonly className?: string;
  readonly style?: CSSProperties;
  /** Source of the current time; the real clock unless a test injects one. */
  readonly horloge?: () => Date;
}

type ElementPicker = HTMLInputElement & { showPicker?: () => void };

function messageDe(resultat: ResultatDate): string | null {
  return resultat.valide ? null : resultat.message;
}

function isoSiValide(valeur: string): string {
  const resultat = validerDate(valeur);
  return resultat.valide && resultat.iso ? resultat.iso : '';
}

function selectionnerSegment(input: HTMLInputElement): void {
  const [debut, fin] = segmentSousCurseur(input.selectionStart ?? 0);
  input.setSelectionRange(debut, fin);
}

export function ChampDate({
  libelle,
  cle,
  obligatoire = false,
  valeur,
  erreur,
  onChange,
  className,
  style,
  horloge = () => new Date(),
}: ProprietesChampDate) {
  const idSaisie = useId();
  const idMessage = useId();
  const racine = useRef<HTMLDivElement>(null);
  const systeme = useRef<ElementPicker>(null);
  const derniereTouche = useRef(0);
  const [message, setMessage] = useState<string | null>(null);
  const [ouvert, setOuvert] = useState(false);
  const [aligneADroite, setAligneADroite] = useState(false);
  const [affiche, setAffiche] = useState<MoisAffiche>(() => moisAOuvrir(valeur, horloge()));

  const presentation = presentationChamp({ cle, libelle, type: 'date', court: true, obligatoire });
  const messageAffiche = message ?? erreur ?? null;

  // While the popover is open: Escape closes it and goes no further, a press outside the field
  // closes it, and the global back can close it through the registry.
  useEffect(() => {
    if (!ouvert) return undefined;
    const fermer = () => setOuvert(false);
    const oublier = signalerCalendrierOuvert(fermer);
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      fermer();
    };
    const surPression = (e: PointerEvent) => {
      if (racine.current && e.target instanceof Node && !racine.current.contains(e.target)) fermer();
    };
    window.addEventListener('keydown', surTouche, true);
    document.addEventListener('pointerdown', surPression, true);
    return () => {
      oublier();
      window.removeEventListener('keydown', surTouche, true);
      document.removeEventListener('pointerdown', surPression, true);
    };
  }, [ouvert]);

  function saisir(brut: string) {
    const masque = masquerSaisieDate(brut);
    onChange(masque);
    setMessage(messageDe(verifierDateEnSaisie(masque, obligatoire)));
  }

  function choisir(texte: string) {
    setMessage(messageDe(validerDate(texte)));
    onChange(texte);
    setOuvert(false);
  }

  function basculerCalendrier() {
    if (!ouvert) {
      setAffiche(moisAOuvrir(valeur, horloge()));
      const gauche = racine.current?.getBoundingClientRect().left ?? 0;
      setAligneADroite(gauche + LARGEUR_CALENDRIER_PX + MARGE_FENETRE_PX > window.innerWidth);
    }
    setOuvert(!ouvert);
  }

  function ouvrirSelecteurSysteme() {
    const element = systeme.current;
    if (!element) return;
    try {
      if (typeof element.showPicker === 'function') {
        element.showPicker();
        return;
      }
    } catch {
      // Some web views refuse showPicker on a hidden input; a click still opens their picker.
    }
    element.click();
  }

  return (
    <div ref={racine} className={['champ', 'champ-date', className].filter(Boolean).join(' ')} style={style}>
      <label htmlFor={idSaisie} title={presentation.tooltip}>
        {presentation.label}
        {obligatoire ? ' *' : ''}
      </label>
      <div className="champ-date-ligne">
        <input
          id={idSaisie}
          name={cle}
          type="text"
          inputMode="numeric"
          placeholder="JJ/MM/AAAA"
          maxLength={10}
          autoComplete="off"
          spellCheck={false}
          value={valeur}
          aria-invalid={messageAffiche ? true : undefined}
          aria-describedby={messageAffiche ? idMessage : undefined}
          onChange={(e) => saisir(e.target.value)}
          onBlur={(e) => setMessage(messageDe(verifierDateEnSortie(e.target.value, obligatoire)))}
          onDoubleClick={(e) => selectionnerSegment(e.currentTarget)}
          onTouchEnd={(e) => {
            const maintenant = horloge().getTime();
            if (maintenant - derniereTouche.current < DELAI_DOUBLE_TOUCHE_MS) {
              // Keep the browser from moving the caret after the second tap.
              e.preventDefault();
              selectionnerSegment(e.currentTarget);
            }
            derniereTouche.current = maintenant;
          }}
        />
        <button
          type="button"
          className="champ-date-bouton"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-expanded={ouvert}
          onClick={basculerCalendrier}
        >
          <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" focusable="false">
            <rect
              x="3.5"
              y="5"
              width="17"
              height="15"
              rx="2"
              fill="none"
              stroke="currentColor"
              strokeWidth="1.6"
            />
            <path d="M3.5 9.5h17M8 3v4M16 3v4" fill="none" stroke="currentColor" strokeWidth="1.6" />
          </svg>
        </button>
        <input
          ref={systeme}
          type="date"
          className="champ-date-systeme"
          tabIndex={-1}
          aria-hidden="true"
          value={isoSiValide(valeur)}
          onChange={(e) => {
            // Clearing the platform picker picks nothing.
            if (e.target.value !== '') choisir(isoVersDate(e.target.value));
          }}
        />
        {ouvert && (
          <CalendrierDate
            libelle={libelle}
            affiche={affiche}
            jourActif={jourActif(valeur, affiche)}
            aligneADroite={aligneADroite}
            onAfficher={setAffiche}
            onChoisirJour={(jour) => choisir(formerDate(affiche.annee, affiche.mois, jour))}
            onAujourdhui={() => {
              onChange(dateDuJour(horloge()));
              setMessage(null);
              setOuvert(false);
            }}
            onSysteme={ouvrirSelecteurSysteme}
            onFermer={() => setOuvert(false)}
          />
        )}
      </div>
      {messageAffiche && (
        <p id={idMessage} className="champ-message" aria-live="polite">
          {messageAffiche}
        </p>
      )}
    </div>
  );
}
