// Marking an evaluation: counts the right answers, stores the result over the previous one and
// gives the message the training screen shows. A store failure becomes a message, never a throw.
import type { DefinitionModule } from '../../domain/definition';
import { messageErreur } from '../../domain/erreurs';
import {
  NOMBRE_QUESTIONS,
  SEUIL_REUSSITE,
  estReussi,
  noteDeTentative,
  type ResultatFormation,
} from '../../domain/formation';
import type { BaseTekvor } from '../../store/db';
import { enregistrerTentative } from '../../store/formation';
import { nombreBonnes, nombreRepondues, questionsModule, type Reponses } from './questions';

export const MESSAGE_REPONSES_INCOMPLETES =
  "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

export function messageNotation(nomModule: string, note: number, bonnes: number): string {
  return estReussi(note)
    ? `Évaluation réussie pour « ${nomModule} » : ${note}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
    : `Note obtenue : ${note}/20 (${bonnes}/5). Le seuil requis est de ${SEUIL_REUSSITE}/20 — relisez le guide et réessayez.`;
}

export type IssueNotation =
  /** Nothing stored; the evaluation stays open with its answers. */
  | { readonly note: false; readonly message: string }
  /** Stored; the evaluation closes. */
  | { readonly note: true; readonly message: string; readonly resultat: ResultatFormation };

export async function noterEvaluation(
  db: BaseTekvor,
  apprenant: string,
  def: DefinitionModule,
  reponses: Reponses,
): Promise<IssueNotation> {
  const questions = questionsModule(def);
  if (nombreRepondues(questions, reponses) < NOMBRE_QUESTIONS)
    return { note: false, message: MESSAGE_REPONSES_INCOMPLETES };
  const bonnes = nombreBonnes(questions, reponses);
  try {
    const resultat = await enregistrerTentative(db, apprenant, def.id, bonnes);
    return { note: true, message: messageNotation(def.nom, noteDeTentative(bonnes), bonnes), resultat };
  } catch (e) {
    return { note: false, message: `Impossible d'enregistrer le résultat : ${messageErreur(e)}` };
  }
}
