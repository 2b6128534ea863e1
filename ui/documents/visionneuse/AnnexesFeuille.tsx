// The small tables of a record sheet (a ticket's parts fitted), drawn on its last sheet under the
// main table, as the PDF and the print rendition place them.
import type { TableauAnnexe } from '../types';

export function AnnexesFeuille({ annexes }: { annexes: readonly TableauAnnexe[] | undefined }) {
  if (!annexes?.length) return null;
  return (
    <>
      {annexes.map((a) => (
        <section key={a.titre} className="feuille-annexe" aria-label={a.titre}>
          <h3>{a.titre}</h3>
          <table className="feuille-tableau">
            <thead>
              <tr>
                {a.entetes.map((e, c) => (
                  <th key={c} style={{ textAlign: a.alignements?.[c] ?? 'left' }}>
                    {e}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {a.lignes.map((l, r) => (
                <tr key={r}>
                  {a.entetes.map((_, c) => (
                    <td key={c} style={{ textAlign: a.alignements?.[c] ?? 'left' }}>
                      {l[c] ?? ''}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      ))}
    </>
  );
}
