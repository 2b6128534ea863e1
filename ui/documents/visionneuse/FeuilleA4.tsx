// One drawn A4 sheet of a document: band, three-column header, title and subtitle, this sheet's
// rows of the table, the totals row and the signature block on the last sheet, the footer. The
// sheet keeps paper colours in both themes: it shows what will be printed.
import { lignesMentions, niveauxImprimes, texteSignature } from '../enteteDocument';
import { imageAffichee } from '../visuels';
import { useMemo, type CSSProperties } from 'react';
import { dateDuJour } from '../../domain/dates';
import { formatA4, libelleLongOrientation, REMBOURRAGE } from '../geometrie';
import type { AlignementEffectif, AlignementHorizontal, DescriptionDocument } from '../types';
import { AnnexesFeuille } from './AnnexesFeuille';
import type { Feuille } from './pagination';
import { TAILLE_FEUILLE } from './zoom';
import { pourcentagesColonnes } from '../largeurs';

export type TypeVisionneuse = 'fiche' | 'liste';

const ALIGNEMENT_VERTICAL = { top: 'top', middle: 'middle', bottom: 'bottom' } as const;

function styleCellule(
  propre: AlignementEffectif | undefined,
  colonne: AlignementHorizontal | undefined,
  densite: DescriptionDocument['densiteTableau'],
): CSSProperties {
  const h = propre?.h ?? colonne ?? 'left';
  return {
    textAlign: h,
    verticalAlign: ALIGNEMENT_VERTICAL[propre?.v ?? 'middle'],
    padding: REMBOURRAGE[propre?.pad ?? densite ?? 'normal'].ecran,
  };
}

interface ProprietesFeuille {
  readonly description: DescriptionDocument;
  readonly feuille: Feuille;
  readonly type: TypeVisionneuse;
}

export function FeuilleA4({ description: d, feuille, type }: ProprietesFeuille) {
  const s = d.structure;
  const taille = TAILLE_FEUILLE[d.orientation];
  const date = d.dateDocument || dateDuJour();
  const mentions = lignesMentions(s);
  const niveaux = niveauxImprimes(s);
  const logo = imageAffichee(s, 'logo');
  const signature = imageAffichee(s, 'signature');
  const cachet = imageAffichee(s, 'cachet');
  const { ville, fonction, nom: nomSignataire } = texteSignature(s);
  // The sheet's table is about 88 (landscape) or 58 (portrait) times its font size wide.
  // Measured over the whole document, once, so every sheet has the same columns.
  const largeurs = useMemo(() => pourcentagesColonnes(d, d.orientation === 'landscape' ? 88 : 58), [d]);
  const dimensions = `${d.orientation === 'landscape' ? '297 × 210' : '210 × 297'} mm`;
  const colonnes = d.entetes.length > 0 ? ` · ${d.entetes.length} colonnes` : '';

  const blocSignature = (
    <div className="feuille-signature">
      <div className="signature-lieu">
        Fait à {ville}, le {date}
      </div>
      <div className="signature-fonction">{fonction}</div>
      {signature || cachet ? (
        <>
          <div className="signature-images">
            {signature && <img src={signature} alt="Signature" className="image-signature" />}
            {cachet && <img src={cachet} alt="Cachet" className="image-cachet" />}
          </div>
          <div className="signature-importee">Signature importée</div>
        </>
      ) : (
        <div className="signature-espace">Signature et cachet</div>
      )}
      {nomSignataire && <div className="signature-nom">{nomSignataire}</div>}
    </div>
  );

  return (
    <div
      className={`feuille-a4 ${d.orientation}`}
      style={{ width: taille.largeur, minHeight: taille.hauteur }}
      data-feuille={feuille.index + 1}
    >
      <div className="feuille-contenu">
        <div className="feuille-bande" aria-hidden="true" />
        <div className="feuille-entete">
          <div className="feuille-identite">
            <div className="feuille-organisme">{s.nomOrganisme}</div>
            {niveaux.map((n, i) => (
              <div key={i} className="feuille-niveau">
                {String(n)}
              </div>
            ))}
          </div>
          <div className="feuille-logo">{logo && <img src={logo} alt="Logo" />}</div>
          <div className="feuille-mentions">
            {mentions.map((m, i) => (
              <div key={i}>{m}</div>
            ))}
            {d.reference && <div>Réf. : {d.reference}</div>}
            <div>Date : {date}</div>
            <div>Format : {formatA4(d.orientation)}</div>
          </div>
        </div>
        <h2 className="feuille-titre">{d.titre}</h2>
        <p className="feuille-sous-titre">
          Format {libelleLongOrientation(d.orientation)} ({dimensions}){colonnes}
        </p>
        {d.entetes.length > 0 && (
          <table className={`feuille-tableau${type === 'fiche' ? ' tableau-fiche' : ''}`}>
            <colgroup>
              {largeurs.map((l, i) => (
                <col key={i} style={{ width: l }} />
              ))}
            </colgroup>
            <thead>
              <tr>
                {d.entetes.map((e, c) => (
                  <th
                    key={c}
                    style={styleCellule(d.alignementsEntetes?.[c], d.alignements?.[c], d.densiteTableau)}
                  >
                    {e}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {feuille.lignes.map((ligne, i) => {
                const r = feuille.debut + i;
                return (
                  <tr key={r}>
                    {d.entetes.map((_, c) => (
                      <td
                        key={c}
                        style={styleCellule(
                          d.alignementsCellules?.[r]?.[c],
                          d.alignements?.[c],
                          d.densiteTableau,
                        )}
                      >
                        {ligne[c] ?? ''}
                      </td>
                    ))}
                  </tr>
                );
              })}
            </tbody>
            {feuille.ligneTotaux && (
              <tfoot>
                <tr>
                  {d.entetes.map((_, c) => (
                    <td
                      key={c}
                      style={{
                        textAlign: d.alignements?.[c] ?? (c === 0 ? 'left' : 'right'),
                        padding: REMBOURRAGE[d.densiteTableau ?? 'normal'].ecran,
                      }}
                    >
                      {feuille.ligneTotaux?.[c] ?? ''}
                    </td>
                  ))}
                </tr>
              </tfoot>
            )}
          </table>
        )}
        {feuille.derniere && <AnnexesFeuille annexes={d.annexes} />}
        {feuille.signature &&
          (d.signatureClient ? (
            <div className="feuille-signatures">
              <div className="feuille-signature-client">
                <div className="signature-fonction">Signature du client</div>
                <img src={d.signatureClient} alt="Signature du client" className="image-signature-client" />
              </div>
              {blocSignature}
            </div>
          ) : (
            blocSignature
          ))}
      </div>
      <div className="feuille-pied">
        <span>{s.nomOrganisme}</span>
        <strong>
          {formatA4(d.orientation)} · Page {feuille.index + 1} / {feuille.total}
        </strong>
      </div>
    </div>
  );
}
