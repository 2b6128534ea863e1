// The client's history on its record view: its tickets newest first, what was invoiced, received
// and is still due, the last visit, and "Nouveau ticket" for this client. A ticket opens its own
// record view.
import type { Enregistrement } from '../../../domain/definition';
import { formaterMontant } from '../../../domain/monnaie';
import { BadgeStatut } from '../../ecran/elements';
import type { OuvrirModule } from '../../ecran/intention';
import { useHistoriqueClient } from './useHistoriqueClient';
import './clients.css';

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function HistoriqueClient(p: {
  readonly client: Enregistrement;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly ouvrirModule?: OuvrirModule;
}) {
  const { client, devise, ouvrirModule } = p;
  const { historique, erreur } = useHistoriqueClient(client);
  const montant = (v: number) => formaterMontant(v, devise);
  return (
    <section className="historique-client" aria-labelledby="titre-historique-client">
      <div className="historique-entete">
        <h3 id="titre-historique-client">Historique des tickets</h3>
        {p.peutEcrire && ouvrirModule && (
          <button
            type="button"
            className="bouton principal"
            onClick={() =>
              ouvrirModule('module1', {
                type: 'nouveau',
                valeurs: { nom_client: texte(client.nom_complet), client_id: String(client.id) },
              })
            }
          >
            Nouveau ticket
          </button>
        )}
      </div>
      {erreur && (
        <p className="champ-message" role="alert">
          {erreur}
        </p>
      )}
      {historique && (
        <>
          <dl className="totaux-client">
            <div>
              <dt>Total facturé</dt>
              <dd>{montant(historique.facture)}</dd>
            </div>
            <div>
              <dt>Total reçu</dt>
              <dd>{montant(historique.recu)}</dd>
            </div>
            <div>
              <dt>Reste dû</dt>
              <dd className={historique.du > 0 ? 'du' : undefined}>{montant(historique.du)}</dd>
            </div>
            <div>
              <dt>Dernière visite</dt>
              <dd>{historique.derniereVisite ?? '—'}</dd>
            </div>
          </dl>
          {historique.tickets.length === 0 ? (
            <p className="texte-doux">Aucun ticket pour ce client.</p>
          ) : (
            <ul className="tickets-client" aria-label="Tickets du client">
              {historique.tickets.map((t) => (
                <li key={String(t.id)}>
                  <button
                    type="button"
                    className="ticket-client"
                    disabled={!ouvrirModule}
                    onClick={() => ouvrirModule?.('module1', { type: 'fiche', id: String(t.id) })}
                  >
                    <span className="ticket-ligne">
                      <strong>{texte(t.numero_ticket) || 'Ticket'}</strong>
                      <span>{texte(t.date_depot)}</span>
                      <BadgeStatut valeur={t.statut} />
                    </span>
                    <span className="ticket-ligne">
                      <span className="ticket-materiel">{texte(t.materiel_modele) || '—'}</span>
                      <span>
                        {montant(Number(t.montant_total) || 0)}
                        {(Number(t.reste_a_payer) || 0) > 0 && (
                          <span className="du"> · reste {montant(Number(t.reste_a_payer))}</span>
                        )}
                      </span>
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </>
      )}
    </section>
  );
}
