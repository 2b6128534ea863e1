// A ticket's payments, in its record view: the cash-book entries received on it, kept current as
// the cash book changes anywhere, and "Encaisser" while something is still due.
import { useCallback, useEffect, useState } from 'react';
import type { DefinitionModule, Enregistrement } from '../../../domain/definition';
import { lireNombre } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import { CLE_TICKET, soldeTicket, TABLE_CAISSE, trierPaiements } from '../../../domain/liens/paiements';
import { formaterMontant } from '../../../domain/monnaie';
import type { AccesDonnees } from '../../../donnees/acces';
import { useChangements } from '../../../donnees/ContexteDonnees';
import { encaisser } from './actionsPaiements';
import { DialogueEncaissement } from './DialogueEncaissement';

interface ProprietesSectionPaiements {
  readonly acces: AccesDonnees;
  readonly defTickets: DefinitionModule;
  readonly ticket: Enregistrement;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly signaler: (message: string) => void;
  readonly maintenant: () => Date;
}

export function SectionPaiements(p: ProprietesSectionPaiements) {
  const { acces, ticket } = p;
  const id = String(ticket.id);
  const [paiements, setPaiements] = useState<Enregistrement[] | null>(null);
  const [dialogue, setDialogue] = useState(false);
  const { signaler } = p;

  const charger = useCallback(() => {
    acces.lireLies(TABLE_CAISSE, CLE_TICKET, id).then(
      (ops) => setPaiements(trierPaiements(ops)),
      (e) => signaler(`Lecture des paiements impossible : ${messageErreur(e)}`),
    );
  }, [acces, id, signaler]);
  useEffect(charger, [charger]);
  useChangements(acces, [TABLE_CAISSE], charger);

  const solde = soldeTicket(p.defTickets, ticket);
  const champMode = p.defTickets.champs.find((c) => c.cle === 'mode_paiement');

  async function valider(saisie: Parameters<typeof encaisser>[3]) {
    const r = await encaisser(acces, p.defTickets, ticket, saisie, p.devise, p.maintenant);
    if (r.ok || r.conflit) {
      setDialogue(false);
      signaler(r.message);
    }
    return r;
  }

  return (
    <section className="section-liee" aria-label="Paiements">
      <div className="section-liee-entete">
        <h3>Paiements</h3>
        {p.peutEcrire && solde > 0 && (
          <button type="button" className="bouton principal" onClick={() => setDialogue(true)}>
            Encaisser
          </button>
        )}
      </div>
      {paiements !== null && paiements.length === 0 && (
        <p className="texte-doux">Aucun paiement inscrit en caisse pour ce ticket.</p>
      )}
      {paiements !== null && paiements.length > 0 && (
        <table className="tableau-lie">
          <thead>
            <tr>
              <th scope="col">N° pièce</th>
              <th scope="col">Date</th>
              <th scope="col">Mode</th>
              <th scope="col" className="nombre">
                Montant
              </th>
            </tr>
          </thead>
          <tbody>
            {paiements.map((o) => (
              <tr key={String(o.id)}>
                <td>{String(o.numero_piece ?? '')}</td>
                <td className="date">{String(o.date_operation ?? '')}</td>
                <td>{String(o.mode_paiement ?? '')}</td>
                <td className="nombre">{formaterMontant(lireNombre(o.montant_entree), p.devise)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {dialogue && (
        <DialogueEncaissement
          solde={solde}
          devise={p.devise}
          modes={champMode?.options ?? []}
          modeParDefaut={String(ticket.mode_paiement ?? '')}
          maintenant={p.maintenant}
          onEncaisser={valider}
          onFermer={() => setDialogue(false)}
        />
      )}
    </section>
  );
}
