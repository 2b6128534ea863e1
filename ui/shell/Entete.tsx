// The shell's header: back (tablets), the menu button of the layout, the application's name, and
// on the right the theme, settings and lock buttons.
import { Icone } from '../commun/Icone';
import type { CompteConnecte } from '../domain/compte';
import type { Disposition } from '../domain/fenetre';
import { entreeTheme } from './menus';
import type { ActionsCoquille } from './proprietesCoquille';
import type { Ecran } from './registre';
import type { Theme } from './theme';
import { TitreApplication } from './TitreApplication';

export interface ProprietesEntete {
  disposition: Disposition;
  modeTelephone: boolean;
  ecran: Ecran;
  compte: CompteConnecte;
  collaborateur: boolean;
  /** The settings button is offered only where opening settings is allowed. */
  parametresPermis: boolean;
  theme: Theme;
  tiroirModulesOuvert: boolean;
  basculerTiroirModules: () => void;
  /** The desktop side bar, folded away or not. */
  barreOuverte: boolean;
  basculerBarre: () => void;
  actions: Pick<ActionsCoquille, 'retour' | 'ouvrirEcran' | 'basculerTheme' | 'verrouiller'>;
}

export function Entete(p: ProprietesEntete) {
  const { disposition, actions } = p;
  const bascule = entreeTheme(p.theme);
  return (
    <header className="entete">
      <div className="entete-gauche">
        {disposition === 'tablette' && p.ecran !== 'accueil' && (
          <button
            type="button"
            className="bouton-icone"
            aria-label="Retour"
            title="Retour"
            onClick={actions.retour}
          >
            <Icone nom="retour" />
          </button>
        )}
        {disposition !== 'bureau' ? (
          <button
            type="button"
            className={disposition === 'telephone' ? 'bouton-icone' : 'bouton-entete'}
            aria-label="Menu principal"
            aria-expanded={p.tiroirModulesOuvert}
            onClick={p.basculerTiroirModules}
          >
            <Icone nom="menu" />
            {disposition === 'tablette' && <span>Modules</span>}
          </button>
        ) : (
          <button
            type="button"
            className="bouton-entete"
            aria-expanded={p.barreOuverte}
            onClick={p.basculerBarre}
          >
            <Icone nom="menu" />
            <span>{p.barreOuverte ? 'Masquer menu' : 'Afficher menu'}</span>
          </button>
        )}
        <div className="entete-marque">
          <img src="/medias/logos/logo-atelix-hdr.svg" alt="" className="logo-entete" />
          <TitreApplication modeTelephone={p.modeTelephone} cle={`${p.compte.id}|${p.ecran}`} />
        </div>
      </div>
      <div className="entete-droite">
        {disposition !== 'telephone' && (
          <button
            type="button"
            className="bouton-icone"
            aria-label="Changer de thème"
            title={bascule.libelle}
            onClick={actions.basculerTheme}
          >
            <Icone nom={bascule.icone} />
          </button>
        )}
        {disposition !== 'telephone' && p.parametresPermis && (
          <button
            type="button"
            className="bouton-icone"
            aria-label="Paramètres"
            title="Paramètres"
            onClick={() => actions.ouvrirEcran('parametres')}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          className="bouton-icone"
          aria-label={p.collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session'}
          title={`${p.collaborateur ? 'Déconnexion' : 'Verrouiller'} (${p.compte.identifiant})`}
          onClick={actions.verrouiller}
        >
          <Icone nom="cadenas" />
        </button>
      </div>
    </header>
  );
}
