// "Étiquette": a label of the record on the roll or on an A4 sheet, as many copies as asked.
import { useId, useState, type FormEvent } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import {
  COPIES_MAX,
  LIBELLES_FORMAT,
  lireCopies,
  MESSAGE_COPIES,
  type ContenuEtiquette,
  type FormatEtiquette,
} from '../../../documents/etiquettes/pdfEtiquettes';
import {
  exporterEtiquettes,
  imprimerEtiquettes,
  nomFichierComptoir,
  type SortiesComptoir,
} from '../../../documents/recus/fluxRecus';
import '../../../commun/choixRadios.css';

interface Proprietes {
  readonly contenu: ContenuEtiquette;
  readonly sorties: SortiesComptoir;
  readonly maintenant: () => Date;
  readonly signaler: (message: string) => void;
  readonly onFermer: () => void;
}

export function DialogueEtiquette(p: Proprietes) {
  const id = useId();
  const [format, setFormat] = useState<FormatEtiquette>('rouleau');
  const [copies, setCopies] = useState('1');
  const [erreur, setErreur] = useState('');
  const [envoi, setEnvoi] = useState(false);

  // A form, so that Enter in the number of labels saves them as the main button does.
  async function lancer(action: 'pdf' | 'imprimer', e?: FormEvent) {
    e?.preventDefault();
    const n = lireCopies(copies);
    if (n === null) {
      setErreur(MESSAGE_COPIES);
      return;
    }
    setEnvoi(true);
    const message =
      action === 'pdf'
        ? await exporterEtiquettes(
            p.contenu,
            format,
            n,
            nomFichierComptoir('etiquette', p.contenu.code, `${format}-${p.maintenant().getTime()}`),
            p.sorties,
          )
        : await imprimerEtiquettes(p.contenu, format, n, p.sorties);
    setEnvoi(false);
    p.signaler(message);
    p.onFermer();
  }

  return (
    <Dialogue
      nommePar={`${id}-titre`}
      fermer={p.onFermer}
      classeFond="fond-dialogue"
      className="boite-dialogue dialogue-lie"
    >
      <h3 id={`${id}-titre`}>Étiquette {p.contenu.code}</h3>
      <form className="dialogue-lie" onSubmit={(e) => void lancer('pdf', e)} noValidate>
        <fieldset className="choix-radios">
          <legend>Format</legend>
          {(Object.keys(LIBELLES_FORMAT) as FormatEtiquette[]).map((f) => (
            <label key={f} className="option-radio">
              <input
                type="radio"
                name={`${id}-format`}
                checked={format === f}
                onChange={() => setFormat(f)}
              />
              {LIBELLES_FORMAT[f]}
            </label>
          ))}
        </fieldset>
        <label className="libelle-lie" htmlFor={`${id}-copies`}>
          Nombre d&apos;étiquettes (1 à {COPIES_MAX})
        </label>
        <input
          id={`${id}-copies`}
          type="text"
          inputMode="numeric"
          autoComplete="off"
          value={copies}
          aria-invalid={erreur !== '' || undefined}
          onChange={(e) => {
            setCopies(e.target.value);
            setErreur('');
          }}
        />
        {erreur && (
          <p className="message-lie" role="alert">
            {erreur}
          </p>
        )}
        <div className="boutons-dialogue">
          <button type="button" className="bouton" onClick={p.onFermer}>
            Fermer
          </button>
          <button type="button" className="bouton" disabled={envoi} onClick={() => void lancer('imprimer')}>
            Imprimer les étiquettes
          </button>
          <button type="submit" className="bouton principal" disabled={envoi}>
            PDF des étiquettes
          </button>
        </div>
      </form>
    </Dialogue>
  );
}
