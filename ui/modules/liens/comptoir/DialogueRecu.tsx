// "Reçu": the receipt at the paper width of the settings, printed or saved as a PDF of that width.
import { useId, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import { messageErreur } from '../../../domain/erreurs';
import type { ContenuBande, LargeurPapier } from '../../../documents/bande/types';
import {
  exporterRecu,
  imprimerRecu,
  nomFichierComptoir,
  type SortiesComptoir,
} from '../../../documents/recus/fluxRecus';

interface Proprietes {
  /** Builds the receipt's content (the logo is redrawn in black and white first). */
  readonly preparer: () => Promise<ContenuBande>;
  readonly numero: string;
  readonly largeur: LargeurPapier;
  readonly sorties: SortiesComptoir;
  readonly maintenant: () => Date;
  readonly signaler: (message: string) => void;
  readonly onFermer: () => void;
}

export function DialogueRecu(p: Proprietes) {
  const titre = useId();
  const [envoi, setEnvoi] = useState(false);

  async function lancer(action: 'pdf' | 'imprimer') {
    setEnvoi(true);
    let message: string;
    try {
      const contenu = await p.preparer();
      message =
        action === 'pdf'
          ? await exporterRecu(
              contenu,
              p.largeur,
              nomFichierComptoir('recu', p.numero, `${p.largeur}mm-${p.maintenant().getTime()}`),
              p.sorties,
            )
          : await imprimerRecu(contenu, p.largeur, p.sorties);
    } catch (e) {
      // Reading the record's ticket or its logo failed: say so, the record view stays as it was.
      message = `Erreur reçu : ${messageErreur(e)}`;
    }
    setEnvoi(false);
    p.signaler(message);
    p.onFermer();
  }

  return (
    <Dialogue
      nommePar={titre}
      fermer={p.onFermer}
      // The counter's usual step, at hand for Enter as the dialog opens.
      selecteurFocus=".bouton.principal"
      classeFond="fond-dialogue"
      className="boite-dialogue dialogue-lie"
    >
      <h3 id={titre}>Reçu {p.numero}</h3>
      <p className="texte-doux">Papier de {p.largeur} mm (à changer dans Paramètres, « Largeur du reçu »).</p>
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={p.onFermer}>
          Fermer
        </button>
        <button type="button" className="bouton" disabled={envoi} onClick={() => void lancer('imprimer')}>
          Imprimer le reçu
        </button>
        <button
          type="button"
          className="bouton principal"
          disabled={envoi}
          onClick={() => void lancer('pdf')}
        >
          PDF du reçu
        </button>
      </div>
    </Dialogue>
  );
}
