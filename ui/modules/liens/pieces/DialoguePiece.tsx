// Choosing a part to fit: the stock's articles searched by code or name, one picked, a quantity.
// A refusal (not enough stock, a race lost to another device) shows here, in the dialog, which
// stays open so the user can pick another quantity or article.
import { useEffect, useId, useMemo, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import type { Enregistrement } from '../../../domain/definition';
import { lireNombre } from '../../../domain/definition';
import { chercherArticles, TABLE_ARTICLES } from '../../../domain/liens/pieces';
import type { NombreSaisi } from '../../../domain/nombres';
import { messageErreur } from '../../../domain/erreurs';
import type { AccesDonnees } from '../../../donnees/acces';
import { ChampNombre } from '../../champs/ChampNombre';
import type { ResultatAction } from '../lecture';

interface ProprietesDialoguePiece {
  readonly acces: AccesDonnees;
  readonly onPoser: (articleId: string, quantite: number) => Promise<ResultatAction>;
  readonly onFermer: () => void;
}

export function DialoguePiece({ acces, onPoser, onFermer }: ProprietesDialoguePiece) {
  const [articles, setArticles] = useState<Enregistrement[] | null>(null);
  const [recherche, setRecherche] = useState('');
  const [choisi, setChoisi] = useState<string | null>(null);
  const [quantite, setQuantite] = useState<NombreSaisi>(1);
  const [message, setMessage] = useState<string | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const ids = { recherche: useId(), quantite: useId(), titre: useId() };

  useEffect(() => {
    let vivant = true;
    acces.lire(TABLE_ARTICLES).then(
      (a) => vivant && setArticles(a),
      (e) => vivant && setMessage(`Lecture du stock impossible : ${messageErreur(e)}`),
    );
    return () => {
      vivant = false;
    };
  }, [acces]);

  const trouves = useMemo(() => chercherArticles(articles ?? [], recherche), [articles, recherche]);

  async function poser() {
    if (choisi === null) return setMessage('Choisissez un article dans la liste.');
    setEnvoi(true);
    const r = await onPoser(choisi, quantite === '' ? 0 : quantite);
    setEnvoi(false);
    if (!r.ok) setMessage(r.message);
  }

  return (
    <Dialogue
      nommePar={ids.titre}
      fermer={onFermer}
      classeFond="fond-dialogue"
      className="boite-dialogue dialogue-lie"
    >
      <h3 id={ids.titre}>Poser une pièce</h3>
      <label className="libelle-lie" htmlFor={ids.recherche}>
        Rechercher un article (code ou nom)
      </label>
      <input
        id={ids.recherche}
        type="search"
        value={recherche}
        autoComplete="off"
        onChange={(e) => setRecherche(e.target.value)}
      />
      <div className="choix-articles" role="group" aria-label="Articles du stock">
        {articles === null && <p className="texte-doux">Chargement du stock…</p>}
        {articles !== null && trouves.length === 0 && <p className="texte-doux">Aucun article trouvé.</p>}
        {trouves.map((a) => {
          const id = String(a.id);
          return (
            <button
              key={id}
              type="button"
              className="choix-article"
              aria-pressed={choisi === id}
              onClick={() => {
                setChoisi(id);
                setMessage(null);
              }}
            >
              <span className="choix-article-nom">{String(a.designation ?? '')}</span>
              <span className="texte-doux">
                {String(a.code_article ?? '')} · en stock : {lireNombre(a.stock_actuel)}
              </span>
            </button>
          );
        })}
      </div>
      <label className="libelle-lie" htmlFor={ids.quantite}>
        Quantité
      </label>
      <ChampNombre
        id={ids.quantite}
        valeur={quantite}
        onChange={(v) => {
          setQuantite(v);
          setMessage(null);
        }}
      />
      {message && (
        <p className="message-lie" role="alert">
          {message}
        </p>
      )}
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={onFermer}>
          Annuler
        </button>
        <button type="button" className="bouton principal" disabled={envoi} onClick={() => void poser()}>
          Poser la pièce
        </button>
      </div>
    </Dialogue>
  );
}
