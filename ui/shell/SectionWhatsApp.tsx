// The owner's default WhatsApp number, kept in the company profile so that collaborators' phones
// use it too. Messages without a recipient of their own (a record summary, an invitation to a
// collaborator without a number) go to it; left empty, WhatsApp opens and the user picks the
// contact there.
import { useId, useState, type FormEvent } from 'react';
import { enregistrerReglageProfil, type ContexteReglageProfil } from '../commun/reglageProfil';

/** A number needs this many digits at least, dialling code included. */
const CHIFFRES_MIN = 8;

export const MESSAGE_NUMERO_INCOMPLET =
  "Saisissez le numéro complet avec l'indicatif du pays (par exemple +242 06 123 45 67), ou laissez le champ vide.";

export function SectionWhatsApp(ctx: ContexteReglageProfil) {
  const id = useId();
  const stocke = typeof ctx.profil.whatsappParDefaut === 'string' ? ctx.profil.whatsappParDefaut : '';
  const [numero, setNumero] = useState(stocke);
  const [erreur, setErreur] = useState('');

  async function enregistrer(e: FormEvent) {
    e.preventDefault();
    const saisi = numero.trim();
    const chiffres = saisi.replace(/\D/g, '').length;
    if (saisi !== '' && chiffres < CHIFFRES_MIN) {
      setErreur(MESSAGE_NUMERO_INCOMPLET);
      return;
    }
    setErreur('');
    const message =
      saisi === ''
        ? 'Numéro WhatsApp par défaut retiré : WhatsApp s’ouvrira sans destinataire et vous choisirez le contact.'
        : `Numéro WhatsApp par défaut enregistré : ${saisi}.`;
    await enregistrerReglageProfil(ctx, { whatsappParDefaut: saisi }, message, () => setNumero(saisi));
  }

  return (
    <section id="reglages-whatsapp" className="carte section-reglages" aria-labelledby={`${id}-titre`}>
      <h2 id={`${id}-titre`}>Messages WhatsApp</h2>
      <form onSubmit={(e) => void enregistrer(e)} noValidate>
        <label className="champ" htmlFor={`${id}-numero`}>
          <span className="libelle">Numéro WhatsApp par défaut</span>
          <input
            id={`${id}-numero`}
            type="tel"
            inputMode="tel"
            autoComplete="off"
            placeholder="+242 06 123 45 67"
            value={numero}
            aria-invalid={erreur !== '' || undefined}
            aria-describedby={`${id}-aide${erreur ? ` ${id}-erreur` : ''}`}
            onChange={(e) => {
              setNumero(e.target.value);
              setErreur('');
            }}
          />
        </label>
        <p id={`${id}-aide`} className="texte-doux">
          {stocke === ''
            ? 'Aucun numéro par défaut : les résumés de fiche et les invitations sans numéro ouvrent WhatsApp sans destinataire, et vous choisissez le contact.'
            : 'Les résumés de fiche et les invitations sans numéro sont adressés à ce numéro.'}
        </p>
        {erreur && (
          <p id={`${id}-erreur`} className="ligne-erreur" role="alert">
            {erreur}
          </p>
        )}
        <div className="rangee-boutons">
          <button type="submit" className="bouton">
            Enregistrer le numéro
          </button>
        </div>
      </form>
    </section>
  );
}
