// "Encaisser": the amount (the balance unless changed), the payment mode and the date. A refusal
// (more than the balance, a payment received meanwhile elsewhere) shows in the dialog, which
// stays open.
import { useId, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import { dateDuJour } from '../../../domain/dates';
import type { SaisieEncaissement } from '../../../domain/liens/paiements';
import { formaterMontant } from '../../../domain/monnaie';
import type { NombreSaisi } from '../../../domain/nombres';
import { ChampDate } from '../../champs/ChampDate';
import { ChampNombre } from '../../champs/ChampNombre';
import type { ResultatAction } from '../lecture';

interface ProprietesDialogueEncaissement {
  readonly solde: number;
  readonly devise: string;
  readonly modes: readonly string[];
  readonly modeParDefaut: string;
  readonly maintenant: () => Date;
  readonly onEncaisser: (saisie: SaisieEncaissement) => Promise<ResultatAction>;
  readonly onFermer: () => void;
}

export function DialogueEncaissement(p: ProprietesDialogueEncaissement) {
  const [montant, setMontant] = useState<NombreSaisi>(p.solde);
  const [mode, setMode] = useState(p.modes.includes(p.modeParDefaut) ? p.modeParDefaut : (p.modes[0] ?? ''));
  const [date, setDate] = useState(() => dateDuJour(p.maintenant()));
  const [message, setMessage] = useState<string | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const ids = { titre: useId(), montant: useId(), mode: useId() };

  async function encaisser() {
    setEnvoi(true);
    const r = await p.onEncaisser({ montant: montant === '' ? 0 : montant, mode, date });
    setEnvoi(false);
    if (!r.ok) setMessage(r.message);
  }

  return (
    <Dialogue
      nommePar={ids.titre}
      fermer={p.onFermer}
      classeFond="fond-dialogue"
      className="boite-dialogue dialogue-lie"
    >
      <h3 id={ids.titre}>Encaisser</h3>
      <p className="texte-doux">Solde à payer : {formaterMontant(p.solde, p.devise)}</p>
      <label className="libelle-lie" htmlFor={ids.montant}>
        Montant encaissé ({p.devise})
      </label>
      <ChampNombre
        id={ids.montant}
        valeur={montant}
        onChange={(v) => {
          setMontant(v);
          setMessage(null);
        }}
      />
      <label className="libelle-lie" htmlFor={ids.mode}>
        Mode de paiement
      </label>
      <select id={ids.mode} value={mode} onChange={(e) => setMode(e.target.value)}>
        {p.modes.map((m) => (
          <option key={m} value={m}>
            {m}
          </option>
        ))}
      </select>
      <ChampDate
        libelle="Date de l'encaissement"
        cle="date_encaissement"
        obligatoire
        valeur={date}
        horloge={p.maintenant}
        onChange={(v) => {
          setDate(v);
          setMessage(null);
        }}
      />
      {message && (
        <p className="message-lie" role="alert">
          {message}
        </p>
      )}
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={p.onFermer}>
          Annuler
        </button>
        <button type="button" className="bouton principal" disabled={envoi} onClick={() => void encaisser()}>
          Encaisser
        </button>
      </div>
    </Dialogue>
  );
}
