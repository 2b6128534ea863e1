// What waits at the workshop: each open status with its count and its oldest tickets; a ready
// ticket offers the prepared WhatsApp message to its client.
import type { Enregistrement } from '../../domain/definition';
import { STATUT_PRET, type GroupeAttente } from '../../domain/tableauDeBord/attente';
import { libelleJours } from '../../domain/tableauDeBord/jours';
import { Bloc, LigneChiffre, LigneFiche } from './Lignes';

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

export function depuis(jours: number | null): string {
  return jours === null
    ? 'date de dépôt illisible'
    : jours === 0
      ? "déposé aujourd'hui"
      : `attend depuis ${libelleJours(jours)}`;
}

export function BlocAttente(p: {
  readonly groupes: readonly GroupeAttente[] | null;
  readonly onFiltrer: (statut: string) => void;
  readonly onOuvrir: (ticket: Enregistrement) => void;
  readonly onWhatsApp: (ticket: Enregistrement) => void;
}) {
  return (
    <Bloc titre="En attente à l'atelier" id="tdb-attente" pret={p.groupes !== null}>
      <ul className="lignes-tableau">
        {p.groupes?.map((g) => (
          <LigneChiffre
            key={g.statut}
            cle={`attente:${g.statut}`}
            nombre={g.nombre}
            libelle={g.statut}
            valeur={g.nombre}
            onOuvrir={() => p.onFiltrer(g.statut)}
            detail={
              g.plusAnciens.length > 0 && (
                <ul className="fiches-tableau" aria-label={`Les plus anciens : ${g.statut}`}>
                  {g.plusAnciens.map(({ ticket, jours }) => (
                    <LigneFiche
                      key={String(ticket.id)}
                      code={texte(ticket.numero_ticket)}
                      texte={texte(ticket.nom_client)}
                      apres={depuis(jours)}
                      onOuvrir={() => p.onOuvrir(ticket)}
                    >
                      {g.statut === STATUT_PRET && (
                        <button
                          type="button"
                          className="bouton petit"
                          aria-label={`Prévenir par WhatsApp : ${texte(ticket.numero_ticket)}`}
                          onClick={() => p.onWhatsApp(ticket)}
                        >
                          WhatsApp
                        </button>
                      )}
                    </LigneFiche>
                  ))}
                </ul>
              )
            }
          />
        ))}
      </ul>
    </Bloc>
  );
}
