// The home screen: who and where, the day's figures (the dashboard), the record counts, and quick
// access to the five modules.
import { useState } from 'react';
import type { CompteConnecte } from '../domain/compte';
import { libelleRole, type Permissions } from '../domain/roles';
import { MODULES } from '../domain/definitions';
import { trouverPays } from '../domain/pays';
import { totalEnregistrements, type Compteurs } from '../store/lecture';
import { Icone } from '../commun/Icone';
import type { ProfilStructure } from '../domain/profilStructure';
import { messageErreur } from '../domain/erreurs';
import type { OuvrirModule } from '../modules/ecran/intention';
import { TableauDeBord } from '../modules/tableauDeBord/TableauDeBord';
import type { EtatSauvegarde } from '../store/etatSauvegarde';

interface Proprietes {
  profil: ProfilStructure;
  compte: CompteConnecte;
  permissions: Permissions;
  collaborateur: boolean;
  compteurs: Compteurs;
  modeTelephone: boolean;
  ouvrirModule: OuvrirModule;
  ouvrirAide: () => void;
  /** This PC's backup state; absent on a phone. */
  lireSauvegarde?: () => Promise<EtatSauvegarde>;
  ouvrirSauvegarde?: () => void;
  chargerExemples: () => Promise<void>;
}

export function Accueil(p: Proprietes) {
  const [chargement, setChargement] = useState(false);
  const [message, setMessage] = useState('');
  const pays = trouverPays(p.profil.paysCode).nom;
  const role = libelleRole(p.compte.role);
  const total = totalEnregistrements(p.compteurs);
  const proposerExemples = total === 0 && !p.collaborateur && p.permissions.peutEcrire;

  async function charger() {
    setChargement(true);
    setMessage('');
    try {
      await p.chargerExemples();
    } catch (e) {
      setMessage(`Chargement des exemples impossible : ${messageErreur(e)}`);
    } finally {
      setChargement(false);
    }
  }

  return (
    <section className="ecran accueil">
      <div className="accueil-titre">
        <h1 className="titre-ecran">Tableau de bord — {p.profil.nomOrganisme}</h1>
        {p.modeTelephone ? (
          <p className="puces">
            <span className="puce">{`${pays} · ${p.profil.devise}`}</span>
            <span className="puce">{`${p.compte.nom_complet} (${role})`}</span>
          </p>
        ) : (
          <p className="texte-doux">
            {pays} · {p.profil.devise} · Session : <strong>{p.compte.nom_complet}</strong> ({role})
          </p>
        )}
      </div>
      <div className="actions-accueil">
        {proposerExemples && (
          <button type="button" className="bouton principal" disabled={chargement} onClick={charger}>
            <Icone nom="exemples" /> Charger des exemples (5 modules)
          </button>
        )}
        <button type="button" className="bouton" onClick={p.ouvrirAide}>
          <Icone nom="aide" /> Guide interactif
        </button>
      </div>
      {message && (
        <p className="ligne-erreur" role="alert">
          {message}
        </p>
      )}
      <TableauDeBord
        profil={p.profil}
        ouvrirModule={p.ouvrirModule}
        lireSauvegarde={p.lireSauvegarde}
        ouvrirSauvegarde={p.ouvrirSauvegarde}
      />
      <div className="chiffres-cles">
        <div className="carte chiffre">
          <span className="chiffre-libelle">Total enregistrements</span>
          <strong className="chiffre-valeur" data-testid="total-enregistrements">
            {total}
          </strong>
        </div>
        <div className="carte chiffre">
          <span className="chiffre-libelle">Modules intégrés</span>
          <strong className="chiffre-valeur">5</strong>
        </div>
      </div>
      <h2 className="sous-titre">Accès rapide aux cinq modules</h2>
      <ul className="acces-rapide">
        {MODULES.map((m) => (
          <li key={m.id}>
            <button type="button" className="carte carte-module" onClick={() => p.ouvrirModule(m.id)}>
              <span className="tuile-module">
                <Icone nom={m.icone} />
              </span>
              <span className="carte-module-nom">{p.modeTelephone ? (m.nomCourt ?? m.nom) : m.nom}</span>
              <span className="pastille" aria-label={`${p.compteurs[m.id] ?? 0} enregistrements`}>
                {p.compteurs[m.id] ?? 0}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
