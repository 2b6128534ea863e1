// The device part of a ticket's record view: the guarantee and its returns, and the device's
// other tickets by serial number, each opening its own record view.
import { useId } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { dateDuJour } from '../../../domain/dates';
import { CLE_NUMERO_SERIE, normaliserSerie, origineDuTicket } from '../../../domain/liens/appareil';
import {
  dureeGarantie,
  finGarantie,
  sousGarantie,
  valeursRetourGarantie,
} from '../../../domain/liens/garantie';
import type { ProfilStructure } from '../../../domain/profilStructure';
import { useDonnees } from '../../../donnees/ContexteDonnees';
import { BadgeStatut } from '../../ecran/elements';
import { useHistoriqueAppareil } from './useHistoriqueAppareil';
import './appareil.css';

export interface ProprietesSectionAppareil {
  readonly ticket: Enregistrement;
  readonly profil: ProfilStructure;
  readonly peutEcrire: boolean;
  readonly maintenant: () => Date;
  readonly signaler: (message: string) => void;
  readonly onOuvrir: (ticket: Enregistrement) => void;
  /** Opens a new ticket form with these values. */
  readonly onRetourGarantie: (valeurs: Record<string, unknown>) => void;
}

const numero = (t: Enregistrement) => String(t.numero_ticket || String(t.id ?? '').slice(0, 8));

function LigneTicket({ ticket, onOuvrir }: { ticket: Enregistrement; onOuvrir: () => void }) {
  return (
    <li className="ligne-lien">
      <button type="button" className="bouton-lien" onClick={onOuvrir}>
        {numero(ticket)}
      </button>
      <span className="texte-doux">{String(ticket.date_depot ?? '')}</span>
      <span className="ligne-lien-detail">{String(ticket.type_intervention ?? '')}</span>
      <BadgeStatut valeur={ticket.statut} />
    </li>
  );
}

export function SectionAppareil(p: ProprietesSectionAppareil) {
  const id = useId();
  const acces = useDonnees();
  const { ticket } = p;
  const { appareil, retours, origine } = useHistoriqueAppareil(acces, ticket, p.signaler);
  const serie = normaliserSerie(ticket[CLE_NUMERO_SERIE]);
  const fin = finGarantie(ticket.date_restitution, dureeGarantie(p.profil));
  const enCours = fin !== null && sousGarantie(fin, dateDuJour(p.maintenant()));
  const estRetour = origineDuTicket(ticket) !== '';

  return (
    <section className="section-lien" aria-labelledby={`${id}-titre`}>
      <h3 id={`${id}-titre`}>Appareil et garantie</h3>
      {estRetour && (
        <p className="ligne-origine">
          {origine ? (
            <>
              Retour sous garantie du ticket{' '}
              <button type="button" className="bouton-lien" onClick={() => p.onOuvrir(origine)}>
                {numero(origine)}
              </button>
            </>
          ) : origine === null ? (
            "Retour sous garantie d'un ticket qui n'est plus enregistré."
          ) : (
            'Retour sous garantie.'
          )}
        </p>
      )}
      {fin !== null && (
        <div className="ligne-garantie">
          <p>
            <strong>Garantie jusqu'au {fin}</strong>{' '}
            {!enCours && <span className="marque-expiree">Expirée</span>}
          </p>
          {p.peutEcrire && enCours && (
            <button
              type="button"
              className="bouton"
              onClick={() => p.onRetourGarantie(valeursRetourGarantie(ticket))}
            >
              Retour sous garantie
            </button>
          )}
        </div>
      )}
      {retours.length > 0 && (
        <>
          <h4>Retours sous garantie de ce ticket</h4>
          <ul className="liste-liens">
            {retours.map((r) => (
              <LigneTicket key={String(r.id)} ticket={r} onOuvrir={() => p.onOuvrir(r)} />
            ))}
          </ul>
        </>
      )}
      <h4>Autres tickets de cet appareil</h4>
      {serie === '' ? (
        <p className="texte-doux">
          Aucun N° de série : renseignez-le pour retrouver les passages de cet appareil.
        </p>
      ) : appareil.length === 0 ? (
        <p className="texte-doux">Aucun autre ticket pour le N° de série {serie}.</p>
      ) : (
        <ul className="liste-liens">
          {appareil.map((t) => (
            <LigneTicket key={String(t.id)} ticket={t} onOuvrir={() => p.onOuvrir(t)} />
          ))}
        </ul>
      )}
    </section>
  );
}
