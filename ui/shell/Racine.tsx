// The application root: shows the loading text while the store opens, then the first screen.
import { useEffect, useState } from 'react';
import { base } from '../store/db';
import { Accueil } from './Accueil';

type Etat = { phase: 'chargement' } | { phase: 'pret' } | { phase: 'erreur'; message: string };

export function Racine() {
  const [etat, setEtat] = useState<Etat>({ phase: 'chargement' });

  useEffect(() => {
    base()
      .open()
      .then(() => setEtat({ phase: 'pret' }))
      .catch((e: unknown) =>
        setEtat({ phase: 'erreur', message: e instanceof Error ? e.message : String(e) }),
      );
  }, []);

  if (etat.phase === 'chargement') return <div className="chargement">Chargement de TEKVOR Atelix Pro...</div>;
  if (etat.phase === 'erreur')
    return (
      <div className="erreur-demarrage" role="alert">
        Impossible d'ouvrir les données de l'application : {etat.message}
      </div>
    );
  return <Accueil />;
}
