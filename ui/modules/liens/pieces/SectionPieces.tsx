// The parts fitted on a ticket, in its record view: the lines with their cost, what the parts
// cost in all and the margin left, and — for a role that may write — fitting and removing parts.
import { useState } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { coutLigne, coutPieces, margeTicket, piecesPosees } from '../../../domain/liens/pieces';
import { formaterMontant } from '../../../domain/monnaie';
import type { AccesDonnees } from '../../../donnees/acces';
import { poserPiece, retirerPiece } from './actionsPieces';
import { DialoguePiece } from './DialoguePiece';

interface ProprietesSectionPieces {
  readonly acces: AccesDonnees;
  readonly ticket: Enregistrement;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly signaler: (message: string) => void;
}

export function SectionPieces({ acces, ticket, devise, peutEcrire, signaler }: ProprietesSectionPieces) {
  const [dialogue, setDialogue] = useState(false);
  const [occupe, setOccupe] = useState(false);
  const pieces = piecesPosees(ticket);
  const marge = margeTicket(ticket);

  async function poser(articleId: string, quantite: number) {
    const r = await poserPiece(acces, ticket, articleId, quantite);
    if (r.ok || r.conflit) {
      setDialogue(false);
      signaler(r.message);
    }
    return r;
  }

  async function retirer(ligne: string) {
    setOccupe(true);
    const r = await retirerPiece(acces, ticket, ligne);
    setOccupe(false);
    signaler(r.message);
  }

  return (
    <section className="section-liee" aria-label="Pièces posées">
      <div className="section-liee-entete">
        <h3>Pièces posées</h3>
        {peutEcrire && (
          <button type="button" className="bouton" onClick={() => setDialogue(true)}>
            Poser une pièce
          </button>
        )}
      </div>
      {pieces.length === 0 ? (
        <p className="texte-doux">Aucune pièce posée sur ce ticket.</p>
      ) : (
        <table className="tableau-lie">
          <thead>
            <tr>
              <th scope="col">Code</th>
              <th scope="col">Désignation</th>
              <th scope="col" className="nombre">
                Qté
              </th>
              <th scope="col" className="nombre">
                Coût
              </th>
              {peutEcrire && (
                <th scope="col">
                  <span className="hors-ecran">Action</span>
                </th>
              )}
            </tr>
          </thead>
          <tbody>
            {pieces.map((p) => (
              <tr key={p.ligne}>
                <td>{p.code_article}</td>
                <td>{p.designation}</td>
                <td className="nombre">{p.quantite}</td>
                <td className="nombre">{formaterMontant(coutLigne(p), devise)}</td>
                {peutEcrire && (
                  <td className="action">
                    <button
                      type="button"
                      className="bouton-ligne"
                      disabled={occupe}
                      aria-label={`Retirer ${p.designation || p.code_article}`}
                      onClick={() => void retirer(p.ligne)}
                    >
                      Retirer
                    </button>
                  </td>
                )}
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <dl className="totaux-lies">
        <div>
          <dt>Coût pièces</dt>
          <dd>{formaterMontant(coutPieces(ticket), devise)}</dd>
        </div>
        <div>
          <dt>Marge</dt>
          <dd className={marge < 0 ? 'negatif' : undefined}>{formaterMontant(marge, devise)}</dd>
        </div>
      </dl>
      {dialogue && <DialoguePiece acces={acces} onPoser={poser} onFermer={() => setDialogue(false)} />}
    </section>
  );
}
