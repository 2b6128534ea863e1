// A ticket's "Signature du client": the signature taken at drop-off, shown on the record view,
// taken again or removed. Saved through the device's records access (on a phone, the team
// server), against the version of the ticket read just before.
import { useId, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import type { Enregistrement } from '../../../domain/definition';
import { TABLE_TICKETS } from '../../../domain/liens/appareil';
import { modification } from '../../../domain/liens/modification';
import { CLE_SIGNATURE, signatureDe } from '../../../domain/liens/signature';
import type { AccesDonnees } from '../../../donnees/acces';
import { lireUn } from '../lecture';
import { PaveSignature } from './PaveSignature';
import './signature.css';

export const MESSAGE_SIGNATURE_ENREGISTREE = 'Signature du client enregistrée.';
export const MESSAGE_SIGNATURE_RETIREE = 'Signature du client retirée.';
export const MESSAGE_TICKET_DISPARU = 'Ce ticket n’existe plus : rien n’a été enregistré.';

interface ProprietesSectionSignature {
  readonly acces: AccesDonnees;
  readonly ticket: Enregistrement;
  readonly peutEcrire: boolean;
  readonly signaler: (message: string) => void;
}

/** Writes the signature (or '' to remove it) over the ticket as the device holds it now. */
async function ecrireSignature(acces: AccesDonnees, id: string, valeur: string): Promise<string | null> {
  const lu = await lireUn(acces, TABLE_TICKETS, id);
  if (!lu) return MESSAGE_TICKET_DISPARU;
  const changement = modification(TABLE_TICKETS, lu, { [CLE_SIGNATURE]: valeur });
  if (changement.type !== 'upsert') return MESSAGE_TICKET_DISPARU;
  const r = await acces.enregistrer(TABLE_TICKETS, { ...changement.record }, changement.versionBase);
  return r.ok ? null : (r.message ?? 'Signature non enregistrée.');
}

export function SectionSignature({ acces, ticket, peutEcrire, signaler }: ProprietesSectionSignature) {
  const [pave, setPave] = useState(false);
  const titre = useId();
  const signature = signatureDe(ticket);
  const id = String(ticket.id);

  return (
    <section className="section-liee" aria-label="Signature du client">
      <div className="section-liee-entete">
        <h3>Signature du client</h3>
        {peutEcrire && (
          <div className="boutons-signature">
            <button type="button" className="bouton principal" onClick={() => setPave(true)}>
              {signature ? 'Signer à nouveau' : 'Faire signer'}
            </button>
            {signature && (
              <button
                type="button"
                className="bouton"
                onClick={async () => {
                  const refus = await ecrireSignature(acces, id, '');
                  signaler(refus ?? MESSAGE_SIGNATURE_RETIREE);
                }}
              >
                Retirer la signature
              </button>
            )}
          </div>
        )}
      </div>
      {signature ? (
        <img className="signature-client" src={signature} alt="Signature du client" />
      ) : (
        <p className="texte-doux">Pas encore de signature pour ce ticket.</p>
      )}
      {pave && (
        <Dialogue
          nommePar={titre}
          fermer={() => setPave(false)}
          classeFond="fond-dialogue"
          className="boite-dialogue dialogue-signature"
        >
          <h3 id={titre}>Signature du client</h3>
          <PaveSignature
            onAnnuler={() => setPave(false)}
            onEnregistrer={async (png) => {
              const refus = await ecrireSignature(acces, id, png);
              if (refus) return refus;
              setPave(false);
              signaler(MESSAGE_SIGNATURE_ENREGISTREE);
              return null;
            }}
          />
        </Dialogue>
      )}
    </section>
  );
}
