// "Clôture de caisse": the day, what each payment mode should hold, the amounts counted and the
// écart, then the close saved and its report. A day already closed shows its last close and the
// operations changed since, marked as the report marks them.
import { useId } from 'react';
import { Dialogue } from '../../commun/Dialogue';
import { totaliser } from '../../domain/caisse/ecart';
import { MARQUE_MODIFIEE_APRES_CLOTURE } from '../../domain/caisse/modifications';
import { formaterMontant } from '../../domain/monnaie';
import { ecartDocument, momentCloture } from '../../documents/cloture/rapportA4';
import { ChampDate } from '../champs/ChampDate';
import { ChampNombre } from '../champs/ChampNombre';
import type { useClotureCaisse } from './useClotureCaisse';

interface ProprietesDialogueCloture {
  readonly etat: ReturnType<typeof useClotureCaisse>;
  readonly devise: string;
  readonly maintenant: () => Date;
  readonly onRapportPdf: () => void;
  readonly onImprimerRapport: () => void;
  /** The receipt printer's paper width, for the report on a strip. */
  readonly largeurRecu: number;
  readonly onRapportRecuPdf: () => void;
  readonly onImprimerRapportRecu: () => void;
  readonly onFermer: () => void;
}

const LIBELLES_NATURE = { modifiée: 'modifiée', supprimée: 'supprimée', ajoutée: 'ajoutée' } as const;

export function DialogueCloture({ etat, devise, ...p }: ProprietesDialogueCloture) {
  const titre = useId();
  const m = (n: number) => formaterMontant(n, devise);
  const lignes = etat.attendus.map((a) => {
    const compte = etat.comptes[a.mode];
    return { ...a, compte, ecart: compte === undefined || compte === '' ? null : compte - a.attendu };
  });
  const complet = lignes.every((l) => l.ecart !== null);
  const totaux = totaliser(lignes.map((l) => ({ ...l, compte: l.compte || 0, ecart: l.ecart ?? 0 })));
  const derniere = etat.derniere;

  return (
    <Dialogue
      nommePar={titre}
      fermer={p.onFermer}
      classeFond="fond-dialogue"
      className="boite-dialogue dialogue-cloture"
    >
      <h3 id={titre}>Clôture de caisse</h3>
      <ChampDate
        libelle="Journée à clôturer"
        cle="jour_cloture"
        obligatoire
        valeur={etat.jour}
        horloge={p.maintenant}
        onChange={etat.changerJour}
      />
      {derniere && (
        <div className="cloture-existante" data-testid="cloture-existante">
          <p>
            Journée déjà clôturée le {momentCloture(derniere.cree_le)} par {derniere.utilisateur}
            {etat.nombreClotures > 1 ? ` (${etat.nombreClotures} clôtures, la dernière compte)` : ''} — écart{' '}
            {ecartDocument(derniere.totaux.ecart, devise).replace(/\u00A0/g, ' ')}.
          </p>
          {etat.modifications.length > 0 && (
            <ul className="cloture-marques" aria-label="Opérations modifiées après clôture">
              {etat.modifications.map((k) => (
                <li key={k.id}>
                  <strong>{k.numero_piece || k.id.slice(0, 8)}</strong> ({LIBELLES_NATURE[k.nature]}) :{' '}
                  <span className="marque-cloture">{MARQUE_MODIFIEE_APRES_CLOTURE}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      <p className="texte-doux">
        Attendu : entrées − sorties du jour pour chaque mode. Compté : ce que vous constatez pour ce même jour
        (tiroir-caisse, relevés Mobile Money).
      </p>
      {!etat.chargee && <p className="texte-doux">Lecture de la caisse…</p>}
      {etat.chargee && etat.jourValide && (
        <div className="tableau-cloture-cadre">
          <table className="tableau-cloture">
            <thead>
              <tr>
                <th scope="col">Mode</th>
                <th scope="col">Attendu</th>
                <th scope="col">Compté ({devise})</th>
                <th scope="col">Écart</th>
              </tr>
            </thead>
            <tbody>
              {lignes.map((l) => (
                <tr key={l.mode}>
                  <th scope="row">{l.mode}</th>
                  <td className="montant" title={`Entrées ${m(l.entrees)}, sorties ${m(l.sorties)}`}>
                    {m(l.attendu)}
                  </td>
                  <td>
                    <ChampNombre
                      aria-label={`Compté ${l.mode}`}
                      valeur={l.compte ?? ''}
                      onChange={(v) => etat.changerCompte(l.mode, v)}
                    />
                  </td>
                  <td className={`montant${l.ecart ? ' ecart-non-nul' : ''}`}>
                    {l.ecart === null ? '—' : ecartDocument(l.ecart, devise).replace(/\u00A0/g, ' ')}
                  </td>
                </tr>
              ))}
            </tbody>
            <tfoot>
              <tr>
                <th scope="row">Total</th>
                <td className="montant">{m(totaux.attendu)}</td>
                <td className="montant">{m(totaux.compte)}</td>
                <td className="montant" data-testid="ecart-total">
                  {complet ? ecartDocument(totaux.ecart, devise).replace(/\u00A0/g, ' ') : '—'}
                </td>
              </tr>
            </tfoot>
          </table>
        </div>
      )}
      {etat.message && (
        <p
          className={etat.messageErreur ? 'message-lie' : 'message-cloture'}
          role={etat.messageErreur ? 'alert' : 'status'}
        >
          {etat.message}
        </p>
      )}
      <div className="boutons-dialogue">
        {derniere && (
          <>
            <button type="button" className="bouton" onClick={p.onRapportPdf}>
              Rapport PDF
            </button>
            <button type="button" className="bouton" onClick={p.onImprimerRapport}>
              Imprimer le rapport
            </button>
            <button type="button" className="bouton" onClick={p.onRapportRecuPdf}>
              Rapport reçu {p.largeurRecu} mm
            </button>
            <button type="button" className="bouton" onClick={p.onImprimerRapportRecu}>
              Imprimer sur reçu
            </button>
          </>
        )}
        <button type="button" className="bouton" onClick={p.onFermer}>
          Fermer
        </button>
        <button
          type="button"
          className="bouton principal"
          disabled={etat.envoi || !etat.chargee}
          onClick={() => void etat.enregistrer()}
        >
          {derniere ? 'Clôturer à nouveau' : 'Enregistrer la clôture'}
        </button>
      </div>
    </Dialogue>
  );
}
