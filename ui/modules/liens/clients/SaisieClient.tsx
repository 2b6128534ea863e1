// The ticket's "Client / TPE" input: typing proposes the clients of module 4 (name, phone digits
// or code), chosen by arrow keys and Enter or by a tap; the choice fills the name and keeps the
// client's id on the ticket. Typing again unlinks; a name typed without choosing stays valid.
// "Nouveau client" creates the client from here without leaving the ticket.
import { useMemo, useState } from 'react';
import { createPortal } from 'react-dom';
import type { Enregistrement } from '../../../domain/definition';
import { suggererClients } from '../../../domain/liens/suggestionsClients';
import type { ProprietesSaisie } from '../../formulaire/Formulaire';
import { DialogueNouveauClient } from './DialogueNouveauClient';
import { useClients } from './useClients';
import './clients.css';

export const CLE_CLIENT = 'client_id';

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function SaisieClient(p: ProprietesSaisie & { readonly indicatif: string }) {
  const { valeur, vue, onChanger, indicatif, ...communs } = p;
  const { clients, index } = useClients();
  const [ouverte, setOuverte] = useState(false);
  const [active, setActive] = useState(-1);
  const [creation, setCreation] = useState(false);
  const saisie = texte(valeur);
  const suggestions = useMemo(
    () => (ouverte ? suggererClients(index, saisie) : []),
    [index, saisie, ouverte],
  );
  const idLie = texte(vue[CLE_CLIENT]);
  const lie = idLie === '' ? undefined : clients.find((c) => String(c.id) === idLie);
  const idListe = `${communs.id}-suggestions`;
  const visible = ouverte && suggestions.length > 0;

  function choisir(c: Enregistrement) {
    onChanger(p.name, texte(c.nom_complet));
    onChanger(CLE_CLIENT, String(c.id));
    setOuverte(false);
    setActive(-1);
  }

  function taper(nouveau: string) {
    onChanger(p.name, nouveau);
    if (idLie !== '') onChanger(CLE_CLIENT, '');
    setOuverte(true);
    setActive(-1);
  }

  function touche(e: React.KeyboardEvent<HTMLInputElement>) {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (!visible) return setOuverte(true);
      const dernier = suggestions.length - 1;
      if (e.key === 'ArrowDown') setActive((a) => (a >= dernier ? 0 : a + 1));
      else setActive((a) => (a <= 0 ? dernier : a - 1));
    } else if (e.key === 'Enter' && visible && active >= 0 && active < suggestions.length) {
      // Enter picks the suggestion instead of saving the ticket.
      e.preventDefault();
      choisir(suggestions[active]);
    } else if (e.key === 'Escape' && visible) {
      // The list closes; the form (and Back) stay where they are.
      e.preventDefault();
      e.stopPropagation();
      setOuverte(false);
    }
  }

  return (
    <div className="saisie-client">
      <div className="saisie-client-ligne">
        <input
          {...communs}
          type="text"
          autoComplete="off"
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={visible}
          aria-controls={idListe}
          aria-activedescendant={visible && active >= 0 ? `${idListe}-${active}` : undefined}
          value={saisie}
          onChange={(e) => taper(e.target.value)}
          onKeyDown={touche}
          onBlur={() => setOuverte(false)}
        />
        <button type="button" className="bouton" onClick={() => setCreation(true)}>
          Nouveau client
        </button>
      </div>
      <ul
        id={idListe}
        role="listbox"
        aria-label="Clients proposés"
        className="suggestions-client"
        hidden={!visible}
      >
        {suggestions.map((c, i) => (
          <li
            key={String(c.id)}
            id={`${idListe}-${i}`}
            role="option"
            aria-selected={i === active}
            className={i === active ? 'active' : undefined}
            // Pressing keeps the focus in the input, so that the list is still there for the click.
            onMouseDown={(e) => e.preventDefault()}
            onClick={() => choisir(c)}
          >
            <span className="suggestion-nom">{texte(c.nom_complet)}</span>
            <span className="suggestion-details">
              {[texte(c.telephone), texte(c.quartier_zone), texte(c.code_client)].filter(Boolean).join(' · ')}
            </span>
          </li>
        ))}
      </ul>
      {lie && (
        <p className="client-lie">
          Fiche client liée : {texte(lie.code_client)}
          {texte(lie.telephone) && ` · ${texte(lie.telephone)}`}
        </p>
      )}
      {/* Outside the ticket's form in the page: a form cannot hold another. */}
      {creation &&
        createPortal(
          <DialogueNouveauClient
            nomInitial={saisie}
            indicatif={indicatif}
            clients={clients}
            fermer={() => setCreation(false)}
            choisir={(c) => {
              setCreation(false);
              choisir(c);
            }}
          />,
          document.body,
        )}
    </div>
  );
}
