// What is running out: the articles at or under their alert threshold.
import { lireNombre, type Enregistrement } from '../../domain/definition';
import type { StockBas } from '../../domain/tableauDeBord/stock';
import { Bloc, LigneChiffre, LigneFiche } from './Lignes';

export function BlocStock(p: {
  readonly stock: StockBas | null;
  readonly onFiltrer: () => void;
  readonly onOuvrir: (article: Enregistrement) => void;
}) {
  const s = p.stock;
  return (
    <Bloc titre="Stock bas" id="tdb-stock" pret={s !== null} alerte={(s?.nombre ?? 0) > 0}>
      {s && (
        <ul className="lignes-tableau">
          <LigneChiffre
            cle="stock"
            nombre={s.nombre}
            libelle="Articles au seuil d'alerte ou en dessous"
            valeur={s.nombre}
            onOuvrir={p.onFiltrer}
            detail={
              s.articles.length > 0 && (
                <ul className="fiches-tableau" aria-label="Articles à racheter">
                  {s.articles.map((a) => (
                    <LigneFiche
                      key={String(a.id)}
                      code={String(a.code_article ?? '')}
                      texte={String(a.designation ?? '')}
                      apres={`${lireNombre(a.stock_actuel)} en stock, seuil ${lireNombre(a.seuil_alerte)}`}
                      onOuvrir={() => p.onOuvrir(a)}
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
