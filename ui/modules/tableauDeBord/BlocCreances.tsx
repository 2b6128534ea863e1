// What is owed: the tickets with a balance, their total and the oldest of them.
import type { Enregistrement } from '../../domain/definition';
import { formaterMontant } from '../../domain/monnaie';
import type { Creances } from '../../domain/tableauDeBord/attente';
import { depuis } from './BlocAttente';
import { Bloc, LigneChiffre, LigneFiche } from './Lignes';

export function BlocCreances(p: {
  readonly creances: Creances | null;
  readonly devise: string;
  readonly onFiltrer: () => void;
  readonly onOuvrir: (ticket: Enregistrement) => void;
}) {
  const c = p.creances;
  return (
    <Bloc titre="Soldes dus" id="tdb-creances" pret={c !== null}>
      {c && (
        <ul className="lignes-tableau">
          <LigneChiffre
            cle="creances"
            nombre={c.nombre}
            libelle={c.nombre <= 1 ? `${c.nombre} ticket avec un solde` : `${c.nombre} tickets avec un solde`}
            valeur={<span data-montant={c.total}>{formaterMontant(c.total, p.devise)}</span>}
            onOuvrir={p.onFiltrer}
            detail={
              c.plusAnciens.length > 0 && (
                <ul className="fiches-tableau" aria-label="Les plus anciens soldes dus">
                  {c.plusAnciens.map(({ ticket, jours }) => (
                    <LigneFiche
                      key={String(ticket.id)}
                      code={String(ticket.numero_ticket ?? '')}
                      texte={formaterMontant(ticket.reste_a_payer, p.devise)}
                      apres={depuis(jours)}
                      onOuvrir={() => p.onOuvrir(ticket)}
                    />
                  ))}
                </ul>
              )
            }
          />
        </ul>
      )}
    </Bloc>
  );
}
