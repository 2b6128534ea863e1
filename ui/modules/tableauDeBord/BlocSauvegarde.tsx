// The age of the last backup on this PC, a warning after days without one, and the failure of
// the last automatic backup.
import type { EtatSauvegardeAffiche } from '../../domain/tableauDeBord/sauvegarde';
import { JOURS_ALERTE_SAUVEGARDE } from '../../domain/tableauDeBord/sauvegarde';
import { Bloc } from './Lignes';

export function BlocSauvegarde(p: {
  readonly etat: EtatSauvegardeAffiche | null;
  readonly onOuvrir?: () => void;
}) {
  const e = p.etat;
  return (
    <Bloc
      titre="Sauvegarde"
      id="tdb-sauvegarde"
      pret={e !== null}
      alerte={e?.alerte || e?.echec !== undefined}
    >
      {e && (
        <>
          <p data-testid="age-sauvegarde">{e.texte}</p>
          {e.alerte && (
            <p className="ligne-alerte" role="status">
              {e.jours === null
                ? 'Faites une première sauvegarde : sans elle, une panne du PC emporte tout.'
                : `Plus de ${JOURS_ALERTE_SAUVEGARDE} jours sans sauvegarde : faites-en une aujourd'hui.`}
            </p>
          )}
          {e.echec !== undefined && (
            <p className="ligne-alerte" role="alert">
              La dernière sauvegarde automatique a échoué : {e.echec}
            </p>
          )}
          {p.onOuvrir && (
            <button type="button" className="bouton petit" onClick={p.onOuvrir}>
              Sauvegarder…
            </button>
          )}
        </>
      )}
    </Bloc>
  );
}
