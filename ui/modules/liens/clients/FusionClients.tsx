// "Fusionner" on two selected clients: the user chooses which record stays; the other's tickets
// move to it and the other is deleted, all in one group of changes (all or nothing, on this
// device as from a phone).
import { useId, useState } from 'react';
import { Dialogue } from '../../../commun/Dialogue';
import type { Enregistrement } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import { changementsFusion } from '../../../domain/liens/fusionClients';
import { useDonnees } from '../../../donnees/ContexteDonnees';
import { lireTicketsClient } from './useHistoriqueClient';
import './clients.css';

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function FusionClients(p: {
  readonly clients: readonly [Enregistrement, Enregistrement];
  readonly signaler: (message: string) => void;
  readonly apresFusion: (ids: readonly string[]) => void;
}) {
  const acces = useDonnees();
  const nom = useId();
  const [ouvert, setOuvert] = useState(false);
  const [garde, setGarde] = useState(0);
  const [enCours, setEnCours] = useState(false);

  async function fusionner() {
    const gardee = p.clients[garde];
    const retiree = p.clients[1 - garde];
    setEnCours(true);
    try {
      const tickets = await lireTicketsClient(acces, retiree);
      const changements = changementsFusion(gardee, retiree, tickets);
      const r = await acces.enregistrerGroupe(changements);
      if (!r.ok) return p.signaler(`Fusion non effectuée : ${r.message}`);
      const deplaces = changements.length - 2;
      p.signaler(
        r.message ||
          `Fiches fusionnées : « ${texte(gardee.nom_complet)} » est gardée, ${deplaces} ticket(s) rattaché(s).`,
      );
      setOuvert(false);
      p.apresFusion([String(gardee.id), String(retiree.id)]);
    } catch (e) {
      p.signaler(`Fusion non effectuée : ${messageErreur(e)}`);
    } finally {
      setEnCours(false);
    }
  }

  return (
    <>
      <button type="button" className="bouton" onClick={() => setOuvert(true)}>
        Fusionner
      </button>
      {ouvert && (
        <Dialogue
          nom="Fusionner deux fiches client"
          fermer={() => setOuvert(false)}
          classeFond="fond-dialogue"
          className="boite-dialogue"
        >
          <h3>Fusionner deux fiches client</h3>
          <p>
            Choisissez la fiche à garder. Les tickets de l'autre fiche lui seront rattachés, puis l'autre
            fiche sera supprimée.
          </p>
          <fieldset className="choix-fusion">
            <legend>Fiche à garder</legend>
            {p.clients.map((c, i) => (
              <label key={String(c.id)} className="option-fusion">
                <input type="radio" name={nom} checked={garde === i} onChange={() => setGarde(i)} />
                <span>
                  <strong>{texte(c.nom_complet)}</strong>
                  <span className="doublon-details">
                    {[texte(c.code_client), texte(c.telephone), texte(c.quartier_zone)]
                      .filter(Boolean)
                      .join(' · ')}
                  </span>
                </span>
              </label>
            ))}
          </fieldset>
          <div className="boutons-dialogue">
            <button type="button" className="bouton" onClick={() => setOuvert(false)}>
              Annuler
            </button>
            <button
              type="button"
              className="bouton principal"
              disabled={enCours}
              onClick={() => void fusionner()}
            >
              Fusionner
            </button>
          </div>
        </Dialogue>
      )}
    </>
  );
}
