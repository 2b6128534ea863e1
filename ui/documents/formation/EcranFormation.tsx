// The training screen: the learner's progress, the evaluation of one module, a card per module
// with its practice, evaluation and certificate, and the diploma once every module is passed.
import { useEffect, useRef, useState } from 'react';
import { Icone } from '../../commun/Icone';
import { NOM_APPLICATION } from '../../domain/application';
import { dateDuJour } from '../../domain/dates';
import type { DefinitionModule } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import { messageErreur } from '../../domain/erreurs';
import { SEUIL_REUSSITE, estReussi, referenceDiplome, type ResultatFormation } from '../../domain/formation';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import { compterFichesFormation, lireResultatsFormation } from '../../store/formation';
import { creerPdfBase64 } from '../pdf/chargeur';
import { enregistrerFichier } from '../sorties/enregistrerFichier';
import { DialogueTitre } from './DialogueTitre';
import { noterEvaluation } from './notation';
import { questionsModule, type Reponses } from './questions';
import type { SortiesTitre } from './telechargerTitre';
import type { TitreFormation } from './titre';
import './formation.css';

const SORTIES_PAR_DEFAUT: SortiesTitre = { creerPdfBase64, enregistrerFichier };

export interface ProprietesEcranFormation {
  readonly db: BaseTekvor;
  /** The signed-in account's full name: results are filed under it. */
  readonly apprenant: string;
  /** The name a title is made out to by default (the learner's, or the settings' signatory). */
  readonly nomTitulaire?: string;
  /** The workshop's settings: it issues the titles. */
  readonly profil: ProfilStructure;
  /** Turns training mode on and opens the module. */
  readonly demarrerFormation: (moduleId: string) => void;
  readonly modules?: readonly DefinitionModule[];
  readonly sorties?: SortiesTitre;
}

type Badge = { texte: string; classe: string };

function badge(r: ResultatFormation | undefined): Badge {
  if (!r) return { texte: 'À commencer', classe: 'a-commencer' };
  return estReussi(r.note)
    ? { texte: 'Réussi', classe: 'reussi' }
    : { texte: 'À reprendre', classe: 'a-reprendre' };
}

export function EcranFormation({
  db,
  apprenant,
  nomTitulaire = apprenant,
  profil,
  demarrerFormation,
  modules = MODULES,
  sorties = SORTIES_PAR_DEFAUT,
}: ProprietesEcranFormation) {
  const [resultats, setResultats] = useState<Record<string, ResultatFormation>>({});
  const [fiches, setFiches] = useState<Record<string, number>>({});
  const [message, setMessage] = useState('');
  const [evaluation, setEvaluation] = useState<{ moduleId: string; reponses: Reponses } | null>(null);
  const [titre, setTitre] = useState<TitreFormation | null>(null);
  const [occupe, setOccupe] = useState(false);
  const enteteEvaluation = useRef<HTMLHeadingElement>(null);
  const formulaireEvaluation = useRef<HTMLFormElement>(null);
  /** A refusal of the evaluation, shown by its buttons where the learner is looking. */
  const [alerteEvaluation, setAlerteEvaluation] = useState('');

  useEffect(() => {
    let annule = false;
    Promise.all([lireResultatsFormation(db, apprenant), compterFichesFormation(db, modules)]).then(
      ([r, f]) => {
        if (annule) return;
        setResultats(r);
        setFiches(f);
      },
      (e: unknown) => !annule && setMessage(`Lecture des résultats impossible : ${messageErreur(e)}`),
    );
    return () => {
      annule = true;
    };
  }, [db, apprenant, modules]);

  // The evaluation opens above the cards: bring it into view and start the keyboard there.
  const moduleEvalue = evaluation?.moduleId;
  useEffect(() => {
    if (!moduleEvalue) return;
    enteteEvaluation.current?.scrollIntoView?.({ block: 'start' });
    enteteEvaluation.current?.focus();
  }, [moduleEvalue]);

  const reussis = modules.filter((m) => estReussi(resultats[m.id]?.note ?? 0)).length;
  const tousReussis = modules.length > 0 && reussis === modules.length;
  const defEvaluee = modules.find((m) => m.id === evaluation?.moduleId);

  async function noter() {
    if (!evaluation || !defEvaluee || occupe) return;
    setOccupe(true);
    const issue = await noterEvaluation(db, apprenant, defEvaluee, evaluation.reponses);
    setOccupe(false);
    if (!issue.note) {
      setAlerteEvaluation(issue.message);
      // The first question left unanswered takes the keyboard.
      const manquante = questionsModule(defEvaluee).find((q) => evaluation.reponses[q.id] === undefined);
      if (manquante)
        formulaireEvaluation.current
          ?.querySelector<HTMLInputElement>(`input[name="${manquante.id}"]`)
          ?.focus();
      return;
    }
    setAlerteEvaluation('');
    setMessage(issue.message);
    const { resultat } = issue;
    setResultats((r) => ({ ...r, [resultat.module_id]: resultat }));
    setEvaluation(null);
  }

  function ouvrirCertificat(def: DefinitionModule, r: ResultatFormation) {
    setTitre({
      type: 'certificat',
      apprenant: nomTitulaire,
      module: def.nom,
      note: r.note,
      dateReussite: r.date_reussite ?? '',
      dateDelivrance: r.date_delivrance ?? '',
      reference: r.reference,
    });
  }

  function ouvrirDiplome() {
    const aujourdHui = dateDuJour();
    setTitre({
      type: 'diplome',
      apprenant: nomTitulaire,
      module: '',
      note: 20,
      dateReussite: aujourdHui,
      dateDelivrance: aujourdHui,
      reference: referenceDiplome(Date.now()),
    });
  }

  return (
    <section className="ecran ecran-formation">
      <h1 className="titre-ecran">
        <Icone nom="formation" /> Formation officielle — {NOM_APPLICATION}
      </h1>
      <p className="formation-progression">
        Apprenant : {apprenant} · Progression : {reussis} module(s) réussi(s) sur {modules.length} (seuil de
        réussite : {SEUIL_REUSSITE}/20).
      </p>

      {message && (
        <div className="formation-message" role="status">
          <span>{message}</span>
          <button type="button" className="bouton petit" onClick={() => setMessage('')}>
            Fermer
          </button>
        </div>
      )}

      {evaluation && defEvaluee && (
        <form
          ref={formulaireEvaluation}
          className="carte formation-evaluation"
          aria-labelledby="titre-evaluation"
          onSubmit={(e) => {
            e.preventDefault();
            void noter();
          }}
        >
          <h2 id="titre-evaluation" ref={enteteEvaluation} tabIndex={-1}>
            Évaluation vérifiée — {defEvaluee.nom} (notée sur 20)
          </h2>
          {questionsModule(defEvaluee).map((q, i) => (
            <fieldset key={q.id} className="formation-question">
              <legend>
                Question {i + 1}/5 — {q.enonce}
              </legend>
              {q.options.map((option, j) => (
                <label key={j} className="formation-option">
                  <input
                    type="radio"
                    name={q.id}
                    checked={evaluation.reponses[q.id] === j}
                    onChange={() =>
                      setEvaluation({ ...evaluation, reponses: { ...evaluation.reponses, [q.id]: j } })
                    }
                  />
                  <span>{option}</span>
                </label>
              ))}
            </fieldset>
          ))}
          {alerteEvaluation && (
            <p className="formation-alerte" role="alert">
              {alerteEvaluation}
            </p>
          )}
          <div className="formation-boutons">
            <button
              type="button"
              className="bouton"
              onClick={() => {
                setEvaluation(null);
                setAlerteEvaluation('');
              }}
            >
              Annuler
            </button>
            <button type="submit" className="bouton principal" disabled={occupe}>
              Corriger et noter (/20)
            </button>
          </div>
        </form>
      )}

      <div className="formation-cartes">
        {modules.map((m) => {
          const r = resultats[m.id];
          const b = badge(r);
          return (
            <article key={m.id} className="carte formation-carte" aria-labelledby={`formation-${m.id}`}>
              <div className="formation-carte-haut">
                <h2 id={`formation-${m.id}`}>{m.nom}</h2>
                <span className={`formation-badge ${b.classe}`}>{b.texte}</span>
              </div>
              <p className="texte-doux">
                Exercice guidé sur « {m.objetCentral} » · Fiches d'entraînement créées : {fiches[m.id] ?? 0} ·
                Note : {r ? `${r.note}/20` : 'À évaluer'}
              </p>
              <div className="formation-boutons">
                <button type="button" className="bouton" onClick={() => demarrerFormation(m.id)}>
                  S'entraîner en mode formation
                </button>
                <button
                  type="button"
                  className="bouton principal"
                  onClick={() => {
                    setMessage('');
                    setAlerteEvaluation('');
                    setEvaluation({ moduleId: m.id, reponses: {} });
                  }}
                >
                  Passer l'évaluation (/20)
                </button>
                {r && estReussi(r.note) && (
                  <button type="button" className="bouton" onClick={() => ouvrirCertificat(m, r)}>
                    <Icone nom="certificat" /> Certificat officiel
                  </button>
                )}
              </div>
            </article>
          );
        })}
      </div>

      {tousReussis && (
        <article className="carte formation-diplome" aria-labelledby="formation-diplome">
          <h2 id="formation-diplome">Diplôme officiel TEKVOR de fin de formation acquis</h2>
          <p>
            Tous les {modules.length} modules ont atteint le seuil de {SEUIL_REUSSITE}/20.
          </p>
          <button type="button" className="bouton principal" onClick={ouvrirDiplome}>
            <Icone nom="certificat" /> Ouvrir le diplôme officiel TEKVOR
          </button>
        </article>
      )}

      {titre && (
        <DialogueTitre
          titre={titre}
          profil={profil}
          sorties={sorties}
          onFermer={() => setTitre(null)}
          surMessage={(m) => {
            setMessage(m);
            setTitre(null);
          }}
        />
      )}
    </section>
  );
}
