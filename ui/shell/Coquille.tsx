// The working shell around the screens: banners, header, drawers, side bar, context bar,
// bottom bar and the navigation protection dialog.
import { useState, type Dispatch, type SetStateAction } from 'react';
import type { CompteConnecte } from '../domain/compte';
import type { Permissions } from '../domain/roles';
import type { DefinitionModule } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import type { BaseTekvor } from '../store/db';
import type { PreferencesAffichage } from './affichage';
import { Accueil } from './Accueil';
import type { Compteurs } from '../store/lecture';
import { APropos } from './APropos';
import { Aide } from './Aide';
import { DialogueProtection } from './DialogueProtection';
import { EcranProvisoire } from './EcranProvisoire';
import { Icone } from '../commun/Icone';
import { Journal } from './Journal';
import type { ProprietesEcranModule } from '../modules/ecran/proprietesEcran';
import type { EtatNavigation } from './navigation';
import { Parametres } from './Parametres';
import type { ProfilStructure } from '../domain/profilStructure';
import { REGISTRE_ECRANS, type Ecran } from './registre';
import type { Services } from './services';
import type { Theme } from './theme';
import { TitreApplication } from './TitreApplication';
import type { EtatFenetre } from '../commun/useFenetre';

export interface ProprietesCoquille {
  services: Services;
  db: BaseTekvor;
  compte: CompteConnecte;
  permissions: Permissions;
  collaborateur: boolean;
  profil: ProfilStructure;
  compteurs: Compteurs;
  nav: EtatNavigation;
  /** Changes at every arrival on a screen. */
  visite: number;
  /** Changes the navigation state from its latest value. */
  modifierNav: (f: (n: EtatNavigation) => EtatNavigation) => void;
  fenetre: EtatFenetre;
  theme: Theme;
  basculerTheme: () => void;
  affichage: PreferencesAffichage;
  changerAffichage: (p: PreferencesAffichage) => void;
  formation: boolean;
  setFormation: Dispatch<SetStateAction<boolean>>;
  ouvrirEcran: (ecran: Ecran, reinitialiser?: boolean) => void;
  ouvrirModule: (moduleId: string) => void;
  retour: () => void;
  continuerSaisie: () => void;
  quitterSansEnregistrer: () => void;
  verrouiller: () => void;
  rafraichirCompteurs: () => Promise<void>;
  /** The module screen's notifications, stable across renders. */
  module: Pick<
    ProprietesEcranModule,
    'surSale' | 'surSousVue' | 'surDemarrerFormation' | 'surDonneesModifiees' | 'enregistrerRetour'
  >;
}

interface Entree {
  cle: string;
  libelle: string;
  icone: string;
  actif?: boolean;
  action: () => void;
  titre?: string;
}

/** One entry of the drawer or the side bar: icon and label, marked when it is the current screen. */
function BoutonEntree({ entree, className, titre }: { entree: Entree; className: string; titre?: string }) {
  return (
    <button
      type="button"
      className={className}
      aria-current={entree.actif ? 'page' : undefined}
      title={titre}
      onClick={entree.action}
    >
      <Icone nom={entree.icone} />
      <span>{entree.libelle}</span>
    </button>
  );
}

function Section({ titre, entrees }: { titre: string; entrees: Entree[] }) {
  return (
    <div className="section-tiroir">
      <h2>{titre}</h2>
      <ul>
        {entrees.map((e) => (
          <li key={e.cle}>
            <BoutonEntree entree={e} className="entree-tiroir" />
          </li>
        ))}
      </ul>
    </div>
  );
}

export function Coquille(p: ProprietesCoquille) {
  const { nav, modifierNav, fenetre, permissions, collaborateur, compte, theme } = p;
  const [barreOuverte, setBarreOuverte] = useState(true);
  const [resultatJournal, setResultatJournal] = useState('');
  const { disposition, modeTelephone } = fenetre;
  const registre = REGISTRE_ECRANS[nav.ecran];
  const principal = !collaborateur;
  const libelleVerrou = collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session';
  const titreVerrou = collaborateur
    ? `Déconnexion (${compte.identifiant})`
    : `Verrouiller (${compte.identifiant})`;
  const libelleTheme = theme === 'clair' ? 'Mode sombre' : 'Mode clair';
  const fermerTiroirs = () => modifierNav((n) => ({ ...n, tiroirModules: false, tiroirPlus: false }));
  const estCourant = (ecran: Ecran, moduleId?: string) =>
    nav.ecran === ecran && (moduleId === undefined || nav.moduleId === moduleId);
  /** An entry opening a screen, named and drawn after it; home also clears the history. */
  const entreeEcran = (ecran: Ecran, libelle: string): Entree => ({
    cle: ecran,
    libelle,
    icone: ecran,
    actif: estCourant(ecran),
    action: () => p.ouvrirEcran(ecran, ecran === 'accueil'),
  });
  const entreeModule = (m: DefinitionModule, libelle = m.nom): Entree => ({
    cle: m.id,
    libelle,
    icone: m.icone,
    actif: estCourant('module', m.id),
    action: () => p.ouvrirModule(m.id),
  });

  const verrouiller = () => p.verrouiller();
  const basculerThemeEtFermer = () => {
    p.basculerTheme();
    fermerTiroirs();
  };

  const admin = (libelles: { parametres: string; equipe: string; journal: string }): Entree[] => [
    ...(principal && permissions.peutGererParametres ? [entreeEcran('parametres', libelles.parametres)] : []),
    ...(principal && permissions.peutGererEquipe ? [entreeEcran('equipe', libelles.equipe)] : []),
    ...(principal && permissions.peutVoirAudit ? [entreeEcran('journal', libelles.journal)] : []),
  ];
  const outils = (aide: string, apropos: string): Entree[] => [
    entreeEcran('formation', 'Formation'),
    entreeEcran('aide', aide),
    entreeEcran('apropos', apropos),
  ];
  const entreeTheme: Entree = {
    cle: 'theme',
    libelle: libelleTheme,
    icone: theme === 'clair' ? 'mode-sombre' : 'mode-clair',
    action: basculerThemeEtFermer,
  };

  const montrerBarreInferieure =
    disposition === 'telephone' &&
    registre.afficherBarreInferieure &&
    nav.sousVue === 'liste' &&
    !fenetre.clavierOuvert;
  const montrerBarreLaterale = disposition === 'tablette' || (disposition === 'bureau' && barreOuverte);
  const EcranModule = p.services.EcranModule;
  const moduleCourant = MODULES.find((m) => m.id === nav.moduleId) ?? MODULES[0];

  return (
    <div
      className={`application disposition-${disposition}${montrerBarreInferieure ? ' avec-barre-inferieure' : ''}`}
    >
      <div className="haut-fixe">
        {p.formation && (
          <div className="banniere banniere-formation" role="status">
            <span>Mode formation — Données fictives isolées</span>
            <button type="button" className="bouton petit" onClick={() => p.setFormation(false)}>
              Revenir au mode opérationnel
            </button>
          </div>
        )}
        <header className="entete">
          <div className="entete-gauche">
            {disposition === 'tablette' && nav.ecran !== 'accueil' && (
              <button
                type="button"
                className="bouton-icone"
                aria-label="Retour"
                title="Retour"
                onClick={p.retour}
              >
                <Icone nom="retour" />
              </button>
            )}
            {disposition !== 'bureau' ? (
              <button
                type="button"
                className={disposition === 'telephone' ? 'bouton-icone' : 'bouton-entete'}
                aria-label="Menu principal"
                aria-expanded={nav.tiroirModules}
                onClick={() =>
                  modifierNav((n) => ({ ...n, tiroirModules: !n.tiroirModules, tiroirPlus: false }))
                }
              >
                <Icone nom="menu" />
                {disposition === 'tablette' && <span>Modules</span>}
              </button>
            ) : (
              <button
                type="button"
                className="bouton-entete"
                aria-expanded={barreOuverte}
                onClick={() => setBarreOuverte((o) => !o)}
              >
                <Icone nom="menu" />
                <span>{barreOuverte ? 'Masquer menu' : 'Afficher menu'}</span>
              </button>
            )}
            <div className="entete-marque">
              <img src="/medias/logos/logo-atelix-hdr.svg" alt="" className="logo-entete" />
              <TitreApplication modeTelephone={modeTelephone} cle={`${compte.id}|${nav.ecran}`} />
            </div>
          </div>
          <div className="entete-droite">
            {disposition !== 'telephone' && (
              <button
                type="button"
                className="bouton-icone"
                aria-label="Changer de thème"
                title={libelleTheme}
                onClick={p.basculerTheme}
              >
                <Icone nom={theme === 'clair' ? 'mode-sombre' : 'mode-clair'} />
              </button>
            )}
            {disposition !== 'telephone' && principal && permissions.peutGererParametres && (
              <button
                type="button"
                className="bouton-icone"
                aria-label="Paramètres"
                title="Paramètres"
                onClick={() => p.ouvrirEcran('parametres')}
              >
                <Icone nom="parametres" />
              </button>
            )}
            <button
              type="button"
              className="bouton-icone"
              aria-label={libelleVerrou}
              title={titreVerrou}
              onClick={verrouiller}
            >
              <Icone nom="cadenas" />
            </button>
          </div>
        </header>
      </div>

      {nav.tiroirModules && (
        <nav className="tiroir tiroir-modules" aria-label="Menu principal">
          <Section titre="Navigation" entrees={[entreeEcran('accueil', 'Tableau de bord')]} />
          <Section titre="Modules métier" entrees={MODULES.map((m) => entreeModule(m))} />
          <Section
            titre="Administration & Outils"
            entrees={[
              ...admin({ parametres: 'Paramètres', equipe: 'Équipe & Wi-Fi', journal: 'Journal SHA-256' }),
              ...outils('Aide interactive', 'À propos'),
            ]}
          />
          <Section
            titre="Session & Affichage"
            entrees={[
              entreeTheme,
              {
                cle: 'verrou',
                libelle: collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller la session',
                icone: 'cadenas',
                action: verrouiller,
              },
            ]}
          />
        </nav>
      )}

      <div className="corps">
        {montrerBarreLaterale && (
          <nav
            className={`barre-laterale${disposition === 'tablette' ? ' etroite' : ''}`}
            aria-label="Navigation principale"
          >
            <ul>
              {[
                entreeEcran('accueil', 'Accueil'),
                ...MODULES.map((m) => ({
                  ...entreeModule(m, disposition === 'tablette' ? (m.nomCourt ?? m.nom) : m.nom),
                  titre: m.nom,
                })),
                ...admin({ parametres: '', equipe: 'Équipe', journal: 'Audit' }).filter(
                  (e) => e.cle !== 'parametres',
                ),
                ...outils('Aide', 'À propos'),
              ].map((e: Entree) => (
                <li key={e.cle}>
                  <BoutonEntree entree={e} className="entree-laterale" titre={e.titre} />
                </li>
              ))}
            </ul>
          </nav>
        )}

        <main className="zone-principale">
          {disposition === 'telephone' && registre.afficherBarreContextuelle && (
            <div className="barre-contextuelle">
              <button type="button" className="bouton petit" onClick={p.retour}>
                <Icone nom="retour" /> Retour
              </button>
              <strong>{registre.titreDefaut}</strong>
              {registre.afficherBoutonAccueil ? (
                <button type="button" className="bouton petit" onClick={() => p.ouvrirEcran('accueil', true)}>
                  <Icone nom="accueil" /> Accueil
                </button>
              ) : (
                <span />
              )}
            </div>
          )}
          {nav.ecran === 'accueil' && (
            <Accueil
              profil={p.profil}
              compte={compte}
              permissions={permissions}
              collaborateur={collaborateur}
              compteurs={p.compteurs}
              modeTelephone={modeTelephone}
              ouvrirModule={p.ouvrirModule}
              ouvrirAide={() => p.ouvrirEcran('aide')}
              chargerExemples={async () => {
                await p.services.genererExemples(p.db, compte.identifiant);
                await p.rafraichirCompteurs();
              }}
            />
          )}
          {nav.ecran === 'module' && (
            <EcranModule
              key={`${moduleCourant.id}|${p.formation}`}
              definition={moduleCourant}
              compte={compte}
              permissions={permissions}
              devise={p.profil.devise}
              formation={p.formation}
              {...p.module}
            />
          )}
          {nav.ecran === 'aide' && (
            <Aide ouvrirModule={p.ouvrirModule} ouvrirFormation={() => p.ouvrirEcran('formation')} />
          )}
          {nav.ecran === 'apropos' && <APropos />}
          {nav.ecran === 'journal' && (
            <Journal key={p.visite} db={p.db} resultat={resultatJournal} setResultat={setResultatJournal} />
          )}
          {nav.ecran === 'parametres' && (
            <Parametres
              affichage={p.affichage}
              changerAffichage={p.changerAffichage}
              modeTelephone={modeTelephone}
              db={p.db}
              utilisateur={compte.identifiant}
              surDonneesModifiees={() => void p.rafraichirCompteurs()}
            />
          )}
          {nav.ecran === 'formation' && <EcranProvisoire titre="Formation hors ligne" icone="formation" />}
          {nav.ecran === 'equipe' && <EcranProvisoire titre="Équipe & Wi-Fi local" icone="equipe" />}
        </main>
      </div>

      {nav.enAttente && (
        <DialogueProtection continuer={p.continuerSaisie} quitter={p.quitterSansEnregistrer} />
      )}

      {nav.tiroirPlus && (
        <nav className="tiroir tiroir-plus" aria-label="Menu Plus">
          <Section titre="Autres modules" entrees={MODULES.slice(3).map((m) => entreeModule(m))} />
          <Section
            titre="Administration & Outils"
            entrees={[
              entreeEcran('accueil', 'Tableau de bord'),
              ...admin({ parametres: 'Paramètres', equipe: 'Équipe & Wi-Fi', journal: 'Audit SHA-256' }),
              ...outils('Aide', 'À propos'),
            ]}
          />
          <Section
            titre="Affichage & Session"
            entrees={[
              entreeTheme,
              {
                cle: 'verrou',
                libelle: collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller',
                icone: 'cadenas',
                action: verrouiller,
              },
            ]}
          />
        </nav>
      )}

      {montrerBarreInferieure && (
        <nav className="barre-inferieure" aria-label="Navigation mobile">
          {MODULES.slice(0, 3).map((m) => (
            <button
              key={m.id}
              type="button"
              aria-current={estCourant('module', m.id) ? 'page' : undefined}
              onClick={() => p.ouvrirModule(m.id)}
            >
              <Icone nom={m.icone} />
              <span>{m.nomCourt ?? m.nom}</span>
            </button>
          ))}
          <button
            type="button"
            aria-expanded={nav.tiroirPlus}
            onClick={() => modifierNav((n) => ({ ...n, tiroirPlus: !n.tiroirPlus, tiroirModules: false }))}
          >
            <Icone nom="bouton-plus" />
            <span>Plus</span>
          </button>
        </nav>
      )}
    </div>
  );
}
