// The record form: the module's fields laid out in rows whose widths follow each field's kind
// (desktop), one per row (narrow tablets) or paired by halves (phones); computed fields follow
// every keystroke; Enter in a one-line input saves. A refused save brings the first field in
// error into view and puts the focus in it, wherever the user had scrolled to.
import { type ReactNode, useEffect, useId, useRef } from 'react';
import { ChampDate } from '../champs/ChampDate';
import { ChampNombre } from '../champs/ChampNombre';
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../../domain/definition';
import { formaterMontant } from '../../domain/monnaie';
import { estCleTelephone } from '../../domain/faitsChamps';
import { LARGEUR_TELEPHONE_MAX } from '../../domain/fenetre';
import { presentationChamp } from '../../domain/presentation';
import { Dialogue } from '../../commun/Dialogue';
import { rangeesFormulaire } from './rangees';
import type { MessagesChamps } from './validation';
import './formulaire.css';

/** What a field's own input receives when a screen draws it instead of the plain text input. */
export interface ProprietesSaisie {
  readonly id: string;
  readonly name: string;
  readonly className: string;
  readonly 'aria-invalid'?: boolean;
  readonly 'aria-describedby'?: string;
  readonly placeholder?: string;
  readonly valeur: unknown;
  /** The form's values, for an input that keeps a link beside its text (a client's id). */
  readonly vue: Enregistrement;
  readonly onChanger: (cle: string, valeur: unknown) => void;
}

/** Draws one field's input (a text field that proposes records as the user types). */
export type RenduSaisie = (p: ProprietesSaisie) => ReactNode;

export interface ProprietesFormulaire {
  readonly definition: DefinitionModule;
  /** The computed view of the form values. */
  readonly vue: Enregistrement;
  readonly messages: MessagesChamps;
  readonly edition: boolean;
  readonly formation: boolean;
  readonly devise: string;
  readonly largeur: number;
  readonly dialogueOuvert: boolean;
  readonly onChanger: (cle: string, valeur: unknown) => void;
  readonly onEnregistrer: () => void;
  readonly onAnnuler: () => void;
  readonly onContinuer: () => void;
  readonly onAbandonner: () => void;
  readonly onDemarrerFormation: () => void;
  /** Inputs drawn by the screen, by field key, in place of the plain text input. */
  readonly saisies?: Readonly<Record<string, RenduSaisie>>;
}

function texteValeur(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

interface ProprietesChamp {
  readonly champ: DefinitionChamp;
  readonly valeur: unknown;
  readonly message?: string;
  readonly devise: string;
  readonly telephone: boolean;
  readonly compact: boolean;
  readonly onChanger: (cle: string, valeur: unknown) => void;
  readonly vue: Enregistrement;
  readonly rendu?: RenduSaisie;
}

function Champ({
  champ,
  valeur,
  message,
  devise,
  telephone,
  compact,
  onChanger,
  vue,
  rendu,
}: ProprietesChamp) {
  const id = useId();
  const idMessage = `${id}-message`;
  if (champ.type === 'date') {
    return (
      <div className="champ champ-formulaire">
        <ChampDate
          libelle={champ.libelle}
          cle={champ.cle}
          obligatoire={champ.obligatoire}
          valeur={texteValeur(valeur)}
          erreur={message ?? null}
          onChange={(v) => onChanger(champ.cle, v)}
        />
        {/* A date has no hint; the empty line keeps its input level with its neighbours'. */}
        {!telephone && <span className="indice" aria-hidden="true" />}
      </div>
    );
  }
  const p = presentationChamp(champ, devise);
  const communs = {
    id,
    name: champ.cle,
    'aria-invalid': message ? true : undefined,
    'aria-describedby': message ? idMessage : undefined,
    className: compact ? 'saisie compacte' : 'saisie',
  } as const;
  let saisie;
  if (champ.type === 'select' || champ.type === 'statut') {
    saisie = (
      <select {...communs} value={texteValeur(valeur)} onChange={(e) => onChanger(champ.cle, e.target.value)}>
        <option value="">Sélectionner...</option>
        {(champ.options ?? []).map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
        {/* A stored value outside the choices (an import) stays visible and kept. */}
        {texteValeur(valeur) !== '' && !(champ.options ?? []).includes(texteValeur(valeur)) && (
          <option value={texteValeur(valeur)}>{texteValeur(valeur)}</option>
        )}
      </select>
    );
  } else if (champ.type === 'textarea') {
    saisie = (
      <textarea
        {...communs}
        rows={3}
        placeholder={p.placeholder}
        value={texteValeur(valeur)}
        onChange={(e) => onChanger(champ.cle, e.target.value)}
      />
    );
  } else if (champ.type === 'calcule') {
    saisie = (
      <input
        {...communs}
        type="text"
        readOnly
        tabIndex={-1}
        value={typeof valeur === 'number' ? formaterMontant(valeur, devise) : texteValeur(valeur)}
      />
    );
  } else if (champ.type === 'entier' || champ.type === 'montant') {
    saisie = (
      <ChampNombre
        {...communs}
        className={`${communs.className} champ-nombre`}
        placeholder={p.placeholder}
        valeur={valeur}
        onChange={(v) => onChanger(champ.cle, v)}
      />
    );
  } else if (rendu) {
    saisie = rendu({ ...communs, placeholder: p.placeholder, valeur, vue, onChanger });
  } else {
    const tel = estCleTelephone(champ.cle);
    saisie = (
      <input
        {...communs}
        type={tel ? 'tel' : 'text'}
        inputMode={tel ? 'tel' : undefined}
        autoComplete="off"
        placeholder={p.placeholder}
        value={texteValeur(valeur)}
        onChange={(e) => onChanger(champ.cle, e.target.value)}
      />
    );
  }
  return (
    <div className="champ champ-formulaire">
      <label htmlFor={id} title={p.tooltip}>
        {p.label}
        {champ.obligatoire ? ' *' : ''}
        <span className="marque-aide" title={p.hint} aria-hidden="true">
          ?
        </span>
      </label>
      {saisie}
      {!telephone && (
        <span className="indice" title={p.hint}>
          {p.hint}
        </span>
      )}
      {message && (
        <p id={idMessage} className="champ-message">
          {message}
        </p>
      )}
    </div>
  );
}

export function Formulaire(p: ProprietesFormulaire) {
  const def = p.definition;
  const telephone = p.largeur <= LARGEUR_TELEPHONE_MAX;
  const titre = `${p.edition ? 'Modifier' : 'Enregistrer'} — ${def.objetCentral}`;
  const formulaireRef = useRef<HTMLFormElement>(null);
  // Set by a save request, cleared by the next change: only the messages a save brought move the
  // focus, never those left while the user types elsewhere.
  const enregistrementDemande = useRef(false);
  const { messages } = p;

  useEffect(() => {
    if (!enregistrementDemande.current || Object.keys(messages).length === 0) return;
    enregistrementDemande.current = false;
    const premier = formulaireRef.current?.querySelector<HTMLElement>('[aria-invalid="true"]');
    if (!premier) return;
    // Centred, clear of the phone's bottom bar and keyboard. (Test documents have no scrolling.)
    premier.scrollIntoView?.({ block: 'center' });
    premier.focus({ preventScroll: true });
  }, [messages]);

  function enregistrer() {
    enregistrementDemande.current = true;
    p.onEnregistrer();
  }

  function changer(cle: string, valeur: unknown) {
    enregistrementDemande.current = false;
    p.onChanger(cle, valeur);
  }

  return (
    <form
      ref={formulaireRef}
      className="formulaire"
      noValidate
      aria-label={titre}
      onSubmit={(e) => {
        e.preventDefault();
        enregistrer();
      }}
    >
      <div className="formulaire-entete">
        <h2>{titre}</h2>
        {!p.edition && !p.formation && (
          <button type="button" className="bouton discret" onClick={p.onDemarrerFormation}>
            S'entraîner sur ce formulaire
          </button>
        )}
      </div>
      {rangeesFormulaire(def, p.largeur, p.devise).map((ligne) => (
        <div key={ligne[0].champ.cle} className="rangee-formulaire">
          {ligne.map((c) => (
            <div
              key={c.champ.cle}
              className="case-formulaire"
              style={{ flexBasis: c.largeur, maxWidth: c.largeur }}
            >
              <Champ
                champ={c.champ}
                valeur={p.vue[c.champ.cle]}
                message={p.messages[c.champ.cle]}
                devise={p.devise}
                telephone={telephone}
                compact={c.profil === 'compact'}
                onChanger={changer}
                vue={p.vue}
                rendu={p.saisies?.[c.champ.cle]}
              />
            </div>
          ))}
        </div>
      ))}
      <div className="formulaire-boutons">
        <button type="button" className="bouton" onClick={p.onAnnuler}>
          Annuler
        </button>
        <button type="submit" className="bouton principal">
          {p.edition ? 'Mettre à jour' : 'Enregistrer'}
        </button>
      </div>
      {p.dialogueOuvert && (
        <Dialogue
          nom="Modifications non enregistrées"
          fermer={p.onContinuer}
          classeFond="fond-dialogue"
          className="boite-dialogue"
        >
          <h3>Modifications non enregistrées</h3>
          <p>
            Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou
            abandonner vos modifications ?
          </p>
          <div className="boutons-dialogue">
            <button type="button" className="bouton" onClick={p.onContinuer}>
              Continuer la saisie
            </button>
            <button type="button" className="bouton danger" onClick={p.onAbandonner}>
              Abandonner
            </button>
            <button type="button" className="bouton principal" onClick={enregistrer}>
              Enregistrer
            </button>
          </div>
        </Dialogue>
      )}
    </form>
  );
}
