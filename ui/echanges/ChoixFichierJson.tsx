// A hidden chooser of JSON files, opened by a button elsewhere. It is emptied after each choice
// so that choosing the same file again is noticed.
import { type MutableRefObject, useEffect, useRef } from 'react';
import { messageErreur } from '../domain/erreurs';

interface Proprietes {
  /** Accessible name of the chooser. */
  nom: string;
  /** Filled with the function that opens the chooser. */
  ouvrir: MutableRefObject<() => void>;
  surTexte: (texte: string) => void;
  surErreur: (message: string) => void;
}

export function ChoixFichierJson({ nom, ouvrir, surTexte, surErreur }: Proprietes) {
  const entree = useRef<HTMLInputElement>(null);
  useEffect(() => {
    ouvrir.current = () => entree.current?.click();
  }, [ouvrir]);
  return (
    <input
      ref={entree}
      type="file"
      accept=".json,application/json"
      aria-label={nom}
      hidden
      onChange={(e) => {
        const fichier = e.target.files?.[0];
        e.target.value = '';
        if (!fichier) return;
        fichier
          .text()
          .then(surTexte, (err: unknown) => surErreur(`Fichier illisible : ${messageErreur(err)}`));
      }}
    />
  );
}
