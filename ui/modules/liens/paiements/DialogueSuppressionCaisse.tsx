// Deleting cash-book entries: when some were received on a ticket, the confirmation asks whether
// their amount comes off the ticket too (then the entries and the tickets change in one group) or
// whether the entries alone go. Otherwise it is the usual confirmation.
import { useEffect, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import type { DefinitionModule, Enregistrement } from '../../../domain/definition';
import { lireNombre } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import { CLE_TICKET, TABLE_CAISSE } from '../../../domain/liens/paiements';
import { formaterMontant } from '../../../domain/monnaie';
import type { AccesDonnees, ResultatSuppression } from '../../../donnees/acces';
import { DialogueSuppression } from '../../ecran/DialogueSuppression';
import { supprimerOperationsCaisse } from './actionsPaiements';

interface ProprietesSuppressionCaisse {
  readonly acces: AccesDonnees;
  readonly defTickets: DefinitionModule;
  readonly ids: readonly string[];
  readonly texte: string;
  readonly devise: string;
  readonly onAnnuler: () => void;
  /** Deletes the entries: by the given path, or by the screen's own when none is given. */
  readonly onConfirmer: (autrement?: (ids: readonly string[]) => Promise<ResultatSuppression>) => void;
}

export function DialogueSuppressionCaisse(p: ProprietesSuppressionCaisse) {
  const { acces, ids } = p;
  const [liees, setLiees] = useState<Enregistrement[] | null>(null);
  const cleIds = ids.join('\n');

  useEffect(() => {
    let vivant = true;
    const lire = acces.lireParIds
      ? acces.lireParIds(TABLE_CAISSE, cleIds.split('\n')).then((r) => r.trouves)
      : acces.lire(TABLE_CAISSE).then((t) => t.filter((e) => cleIds.split('\n').includes(String(e.id))));
    lire.then(
      (ops) => vivant && setLiees(ops.filter((o) => String(o[CLE_TICKET] ?? '') !== '')),
      // Unread, the entries are deleted as any others: nothing is taken off a ticket unasked.
      () => vivant && setLiees([]),
    );
    return () => {
      vivant = false;
    };
  }, [acces, cleIds]);

  if (liees === null) return null;
  if (liees.length === 0)
    return (
      <DialogueSuppression texte={p.texte} onAnnuler={p.onAnnuler} onConfirmer={() => p.onConfirmer()} />
    );

  const total = liees.reduce((t, o) => t + lireNombre(o.montant_entree), 0);
  const avecTickets = async (): Promise<ResultatSuppression> => {
    const operations = await (acces.lireParIds
      ? acces.lireParIds(TABLE_CAISSE, [...ids]).then((r) => r.trouves)
      : Promise.resolve(liees));
    try {
      return await supprimerOperationsCaisse(acces, p.defTickets, operations, true);
    } catch (e) {
      return { ok: false, message: `Suppression non appliquée : ${messageErreur(e)}` };
    }
  };

  return (
    <Dialogue
      nom="Paiement d'un ticket"
      fermer={p.onAnnuler}
      classeFond="fond-dialogue"
      className="boite-dialogue"
    >
      <h3>Paiement d'un ticket</h3>
      <p>
        Vous allez supprimer définitivement {p.texte}.{' '}
        {liees.length === 1
          ? `Cette opération a été encaissée sur le ${String(liees[0].libelle_operation ?? 'ticket')}`
          : `${liees.length} de ces opérations ont été encaissées sur des tickets`}{' '}
        ({formaterMontant(total, p.devise)}). Faut-il aussi retirer ce montant du montant reçu du ticket ?
      </p>
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={p.onAnnuler}>
          Annuler
        </button>
        <button type="button" className="bouton" onClick={() => p.onConfirmer()}>
          Supprimer seulement
        </button>
        <button type="button" className="bouton danger" onClick={() => p.onConfirmer(avecTickets)}>
          Supprimer et retirer du ticket
        </button>
      </div>
    </Dialogue>
  );
}
