// The five evaluation questions of a module, drawn from its definition. Always in the same order
// with the options in the same order, so a learner's answers mean the same thing at every try.
import type { DefinitionModule } from '../../domain/definition';

export interface QuestionQuiz {
  readonly id: string;
  readonly enonce: string;
  readonly options: readonly [string, string, string];
  /** Index of the right option (0, 1 or 2). */
  readonly bonne: number;
}

/** Answers by question id: the index of the option picked. */
export type Reponses = Readonly<Record<string, number>>;

/** The label of the first mandatory field, else of the first field, else "Référence". */
function champRepere(def: DefinitionModule): string {
  return (def.champs.find((c) => c.obligatoire) ?? def.champs[0])?.libelle ?? 'Référence';
}

export function questionsModule(def: DefinitionModule): QuestionQuiz[] {
  const nom = def.nom;
  return [
    {
      id: 'q1',
      enonce: `Quel objet métier principal gère le module « ${nom} » ?`,
      options: [def.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      bonne: 0,
    },
    {
      id: 'q2',
      enonce: `Lequel de ces champs appartient au formulaire du module « ${nom} » ?`,
      options: ['Clé API distante', champRepere(def), 'Mot de passe serveur'],
      bonne: 1,
    },
    {
      id: 'q3',
      enonce: "Quel document officiel ce module permet-il d'éditer ?",
      options: ['Aucun document', def.documents[0]?.nom ?? `Document ${nom} A4`, 'Une page web externe'],
      bonne: 1,
    },
    {
      id: 'q4',
      enonce: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      bonne: 0,
    },
    {
      id: 'q5',
      enonce: "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      bonne: 1,
    },
  ];
}

/** How many questions were answered (an answer outside the options does not count). */
export function nombreRepondues(questions: readonly QuestionQuiz[], reponses: Reponses): number {
  return questions.filter(
    (q) => Number.isInteger(reponses[q.id]) && reponses[q.id] >= 0 && reponses[q.id] < 3,
  ).length;
}

export function nombreBonnes(questions: readonly QuestionQuiz[], reponses: Reponses): number {
  return questions.filter((q) => reponses[q.id] === q.bonne).length;
}
