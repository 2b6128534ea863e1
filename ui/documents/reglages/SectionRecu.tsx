// The receipt printer's paper width, kept in the company profile so that every device prints the
// same receipt.
import { useId, useState } from 'react';
import { enregistrerReglageProfil, type ContexteReglageProfil } from '../../commun/reglageProfil';
import { LARGEURS_PAPIER, type LargeurPapier } from '../bande/types';
import { CLE_LARGEUR_RECU, largeurRecu } from '../recus/reglageRecu';
import '../../commun/choixRadios.css';

export function SectionRecu(ctx: ContexteReglageProfil) {
  const id = useId();
  const [largeur, setLargeur] = useState<LargeurPapier>(largeurRecu(ctx.profil));

  // The choice shows once the profile kept it; a refusal leaves the width that is kept.
  async function choisir(l: LargeurPapier) {
    await enregistrerReglageProfil(
      ctx,
      { [CLE_LARGEUR_RECU]: l },
      `Largeur du reçu enregistrée : ${l} mm.`,
      () => setLargeur(l),
    );
  }

  return (
    <section id="reglages-recu" className="carte section-reglages" aria-labelledby={`${id}-titre`}>
      <h2 id={`${id}-titre`}>Reçus</h2>
      <fieldset className="choix-radios">
        <legend>Largeur du reçu</legend>
        {LARGEURS_PAPIER.map((l) => (
          <label key={l} className="option-radio">
            <input
              type="radio"
              name={`${id}-largeur`}
              checked={largeur === l}
              onChange={() => void choisir(l)}
            />
            {l} mm
          </label>
        ))}
      </fieldset>
      <p className="texte-doux">
        La largeur du rouleau de l&apos;imprimante de reçus : le « Reçu » d&apos;un ticket ou d&apos;une
        opération de caisse s&apos;imprime et s&apos;exporte en PDF à cette largeur.
      </p>
    </section>
  );
}
