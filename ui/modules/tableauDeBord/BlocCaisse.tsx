// Today's cash: receipts and expenses of the day's operations, by payment mode.
import { formaterMontant } from '../../domain/monnaie';
import type { CaisseDuJour } from '../../domain/tableauDeBord/caisse';
import { Bloc, LigneChiffre } from './Lignes';

function entreesSorties(entrees: number, sorties: number, devise: string) {
  return (
    <span className="entrees-sorties" data-entrees={entrees} data-sorties={sorties}>
      <span>+ {formaterMontant(entrees, devise)}</span>
      <span>− {formaterMontant(sorties, devise)}</span>
    </span>
  );
}

export function BlocCaisse(p: {
  readonly caisse: CaisseDuJour | null;
  readonly devise: string;
  readonly onFiltrer: (mode?: string) => void;
}) {
  const c = p.caisse;
  return (
    <Bloc titre={c ? `Caisse du jour (${c.date})` : 'Caisse du jour'} id="tdb-caisse" pret={c !== null}>
      {c && (
        <ul className="lignes-tableau">
          {c.lignes.map((l) => (
            <LigneChiffre
              key={l.mode}
              cle={`caisse:${l.mode}`}
              nombre={l.nombre}
              libelle={`${l.mode} (${l.nombre})`}
              valeur={entreesSorties(l.entrees, l.sorties, p.devise)}
              onOuvrir={() => p.onFiltrer(l.mode)}
            />
          ))}
          <LigneChiffre
            cle="caisse"
            nombre={c.nombre}
            libelle={
              c.nombre === 0
                ? "Aucune opération aujourd'hui"
                : c.nombre === 1
                  ? 'Total (1 opération)'
                  : `Total (${c.nombre} opérations)`
            }
            valeur={entreesSorties(c.entrees, c.sorties, p.devise)}
            onOuvrir={() => p.onFiltrer()}
          />
        </ul>
      )}
    </Bloc>
  );
}
