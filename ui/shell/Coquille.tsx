// The working shell around the screens: banners and header on top, the drawers, the side bar,
// the context bar over the current screen, the bottom bar and the navigation protection dialog.
// The menus come from the menu model; a press on any entry is run here, in one place.
import { useState } from 'react';
import { BanniereFormation } from './BanniereFormation';
import { BarreContextuelle } from './BarreContextuelle';
import { BarreInferieure } from './BarreInferieure';
import { BarreLaterale } from './BarreLaterale';
import { DialogueProtection } from './DialogueProtection';
import { EcranCourant } from './EcranCourant';
import { Entete } from './Entete';
import {
  afficherBarreInferieure,
  afficherBarreLaterale,
  basculerTiroirModules,
  basculerTiroirPlus,
  entreesBarreInferieure,
  entreesBarreLaterale,
  fermerTiroirs,
  sectionsTiroirModules,
  sectionsTiroirPlus,
  type ActionMenu,
  type ContexteMenus,
} from './menus';
import { ecranAutorise } from './navigation';
import type { ActionsCoquille, ProprietesCoquille } from './proprietesCoquille';
import { REGISTRE_ECRANS } from './registre';
import { Tiroir } from './Tiroir';

/** Runs what a menu entry asks for; the theme entry of a drawer also closes the drawer. */
function executer(action: ActionMenu, actions: ActionsCoquille) {
  switch (action.type) {
    case 'ecran':
      actions.ouvrirEcran(action.ecran, action.reinitialiser);
      break;
    case 'module':
      actions.ouvrirModule(action.moduleId);
      break;
    case 'theme':
      actions.basculerTheme();
      actions.modifierNav(fermerTiroirs);
      break;
    case 'verrou':
      actions.verrouiller();
      break;
  }
}

export function Coquille(p: ProprietesCoquille) {
  const { nav, actions, appareil } = p;
  const { fenetre, theme } = p.presentation;
  const { disposition } = fenetre;
  const [barreOuverte, setBarreOuverte] = useState(true);
  const registre = REGISTRE_ECRANS[nav.ecran];
  const ctx: ContexteMenus = {
    nav,
    permissions: appareil.permissions,
    collaborateur: appareil.collaborateur,
    theme,
    disposition,
  };
  const choisir = (action: ActionMenu) => executer(action, actions);
  const barreInferieure = afficherBarreInferieure(disposition, nav, fenetre.clavierOuvert);

  return (
    <div
      className={`application disposition-${disposition}${barreInferieure ? ' avec-barre-inferieure' : ''}`}
    >
      <div className="haut-fixe">
        {p.presentation.formation && <BanniereFormation quitter={actions.quitterFormation} />}
        <Entete
          disposition={disposition}
          modeTelephone={fenetre.modeTelephone}
          ecran={nav.ecran}
          compte={appareil.compte}
          collaborateur={appareil.collaborateur}
          parametresPermis={ecranAutorise('parametres', ctx)}
          theme={theme}
          tiroirModulesOuvert={nav.tiroirModules}
          basculerTiroirModules={() => actions.modifierNav(basculerTiroirModules)}
          barreOuverte={barreOuverte}
          basculerBarre={() => setBarreOuverte((o) => !o)}
          actions={actions}
        />
      </div>

      {nav.tiroirModules && (
        <Tiroir
          className="tiroir-modules"
          nom="Menu principal"
          sections={sectionsTiroirModules(ctx)}
          choisir={choisir}
        />
      )}

      <div className="corps">
        {afficherBarreLaterale(disposition, barreOuverte) && (
          <BarreLaterale
            etroite={disposition === 'tablette'}
            entrees={entreesBarreLaterale(ctx)}
            choisir={choisir}
          />
        )}

        <main className="zone-principale">
          {disposition === 'telephone' && registre.afficherBarreContextuelle && (
            <BarreContextuelle
              registre={registre}
              retour={actions.retour}
              accueil={() => actions.ouvrirEcran('accueil', true)}
            />
          )}
          <EcranCourant {...p} modeTelephone={fenetre.modeTelephone} />
        </main>
      </div>

      {nav.enAttente && (
        <DialogueProtection continuer={actions.continuerSaisie} quitter={actions.quitterSansEnregistrer} />
      )}

      {nav.tiroirPlus && (
        <Tiroir
          className="tiroir-plus"
          nom="Menu Plus"
          sections={sectionsTiroirPlus(ctx)}
          choisir={choisir}
        />
      )}

      {barreInferieure && (
        <BarreInferieure
          entrees={entreesBarreInferieure(ctx)}
          choisir={choisir}
          plusOuvert={nav.tiroirPlus}
          basculerPlus={() => actions.modifierNav(basculerTiroirPlus)}
        />
      )}
    </div>
  );
}
