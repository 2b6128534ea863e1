// The guarantee length given on repairs, kept in the company profile: backups keep it and the
// collaborators' phones read the owner's, so every ticket shows the same end date everywhere.
import { useId, useState, type FormEvent } from 'react';
import {
  CLE_DUREE_GARANTIE,
  dureeGarantie,
  lireDureeGarantie,
  MESSAGE_DUREE_GARANTIE,
} from '../../../domain/liens/garantie';
import { enregistrerReglageProfil, type ContexteReglageProfil } from '../../../commun/reglageProfil';

export function SectionGarantie(ctx: ContexteReglageProfil) {
  const id = useId();
  const [saisie, setSaisie] = useState(String(dureeGarantie(ctx.profil)));
  const [erreur, setErreur] = useState('');

  async function enregistrer(e: FormEvent) {
    e.preventDefault();
    const jours = lireDureeGarantie(saisie);
    if (jours === null) {
      setErreur(MESSAGE_DUREE_GARANTIE);
      return;
    }
    setErreur('');
    const message =
      jours === 0
        ? 'Durée de garantie enregistrée : aucune garantie sur les réparations.'
        : `Durée de garantie enregistrée : ${jours} jours après la restitution.`;
    await enregistrerReglageProfil(ctx, { [CLE_DUREE_GARANTIE]: jours }, message, () =>
      setSaisie(String(jours)),
    );
  }

  return (
    <section id="reglages-garantie" className="carte section-reglages" aria-labelledby={`${id}-titre`}>
      <h2 id={`${id}-titre`}>Garantie des réparations</h2>
      <form onSubmit={(e) => void enregistrer(e)} noValidate>
        <label className="champ" htmlFor={`${id}-jours`}>
          <span className="libelle">Durée de garantie (jours)</span>
          <input
            id={`${id}-jours`}
            type="text"
            inputMode="numeric"
            autoComplete="off"
            value={saisie}
            aria-invalid={erreur !== '' || undefined}
            aria-describedby={`${id}-aide${erreur ? ` ${id}-erreur` : ''}`}
            onChange={(e) => {
              setSaisie(e.target.value);
              setErreur('');
            }}
          />
        </label>
        <p id={`${id}-aide`} className="texte-doux">
          Comptée à partir de la date de restitution : la fiche d'un ticket affiche « Garantie jusqu'au » et
          propose « Retour sous garantie » tant qu'elle court.
        </p>
        {erreur && (
          <p id={`${id}-erreur`} className="ligne-erreur" role="alert">
            {erreur}
          </p>
        )}
        <div className="rangee-boutons">
          <button type="submit" className="bouton">
            Enregistrer la durée
          </button>
        </div>
      </form>
    </section>
  );
}
