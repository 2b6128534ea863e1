// The generic module screen: one component for the five modules, driven by the definition. It
// holds the list state (search, filter, sort, selection), the record view and the form, and
// reads, writes and deletes records through one injected access.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type ChangeEvent } from 'react';
import { useFenetre } from '../../commun/useFenetre';
import type { ProprietesEcranModule, SousVue } from './proprietesEcran';
import type { Couche } from './retour';
import { useRetourModule } from './useRetourModule';
import { messageExport, nomFichierCsv, texteCsv, texteEnBase64, TYPE_CSV } from '../csv/exporter';
import { importerTexteCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_IMPORT_REFUSE } from '../csv/importer';
import { appliquerCalculs, champStatut, type Enregistrement } from '../../domain/definition';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from '../formulaire/brouillon';
import { Formulaire } from '../formulaire/Formulaire';
import { validerValeurs, type MessagesChamps } from '../formulaire/validation';
import { valeursEdition, valeursNouvelles } from '../formulaire/valeursInitiales';
import { Dialogue, messageIndisponible, SelecteurOrientation } from './elements';
import { Fiche } from './Fiche';
import { texteCompteur, valeursIndicateurs } from './indicateurs';
import {
  basculerTri,
  creerFiltreListe,
  FILTRE_TOUS,
  identifiantAffiche,
  trierEnregistrements,
  trierParModification,
  type SensTri,
} from './liste';
import { ListeBureau } from './ListeBureau';
import { ListeTelephone } from './ListeTelephone';
import { lireVue, memoriserVue } from './memoireVues';
import { prechaufferRecherche } from './recherche';
import './ecran.css';
import { messageErreur } from '../../domain/erreurs';
import type { ResultatSuppression } from './accesEnregistrements';
import { servicesModuleParDefaut, type ServicesModule } from './servicesModule';

interface EtatFormulaire {
  valeurs: Record<string, unknown>;
  idEdition: string | null;
  versionBase?: number;
  sale: boolean;
  messages: MessagesChamps;
  dialogue: boolean;
}

interface DemandeSuppression {
  ids: string[];
  texte: string;
}

const MESSAGES = {
  creationRefusee: "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.",
  modificationRefusee: "Rôle Lecteur : la modification n'est pas autorisée.",
  enregistrementRefuse: 'Rôle Lecteur : enregistrement refusé (lecture seule).',
  suppressionRefusee: "Votre rôle ne permet pas la suppression d'enregistrements.",
  nonApplique: 'Enregistrement non appliqué.',
  modifie: 'Modifications enregistrées.',
  cree: 'Enregistrement créé avec succès.',
};

function defiler(y: number) {
  window.scrollTo({ top: y, left: 0, behavior: 'instant' as ScrollBehavior });
}

export function EcranModule(props: ProprietesEcranModule & { services?: Partial<ServicesModule> }) {
  const { definition: def, permissions, devise, formation } = props;
  const services = useMemo(() => ({ ...servicesModuleParDefaut(), ...props.services }), [props.services]);
  const utilisateur = props.compte.identifiant;
  const acces = useMemo(() => services.acces({ utilisateur, formation }), [services, utilisateur, formation]);
  const fenetre = useFenetre();
  const modeTelephone = fenetre.modeTelephone;

  // The list as it was left in this run, else the module's default sort.
  const [initiale] = useState(() => lireVue(def.id));
  const [enregistrements, setEnregistrements] = useState<Enregistrement[]>([]);
  const [chargement, setChargement] = useState(true);
  const [recherche, setRecherche] = useState(initiale?.recherche ?? '');
  const [filtreStatut, setFiltreStatut] = useState(initiale?.filtreStatut ?? FILTRE_TOUS);
  const [tri, setTri] = useState<{ triColonne: string | null; triSens: SensTri }>({
    triColonne: initiale ? initiale.triColonne : def.triDefaut.colonne,
    triSens: initiale ? initiale.triSens : (def.triDefaut.sens ?? 'desc'),
  });
  const [selection, setSelection] = useState<ReadonlySet<string>>(new Set());
  const [sousVue, setSousVue] = useState<SousVue>('liste');
  const [fiche, setFiche] = useState<Enregistrement | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);
  const [outilsOuverts, setOutilsOuverts] = useState(false);
  const [feuille, setFeuille] = useState<Enregistrement | null>(null);
  const [formulaire, setFormulaire] = useState<EtatFormulaire | null>(null);
  const scrollMemorise = useRef(initiale?.scrollY ?? 0);
  const fichierCsv = useRef<HTMLInputElement>(null);

  const optionsStatut = champStatut(def).options ?? [];
  const cleDuBrouillon = cleBrouillon(def.id, formation);

  // ------------------------------------------------------------------------------------------
  // Loading

  const charger = useCallback(async () => {
    setChargement(true);
    try {
      const visibles = await acces.lire(def.table);
      setEnregistrements(trierParModification(visibles));
    } catch (e) {
      setMessage(`Lecture des données impossible : ${messageErreur(e)}`);
    } finally {
      setChargement(false);
    }
  }, [acces, def.table]);

  useEffect(() => {
    void charger().then(() => {
      if (scrollMemorise.current > 0) requestAnimationFrame(() => defiler(scrollMemorise.current));
    });
  }, [charger]);

  // ------------------------------------------------------------------------------------------
  // The displayed list: sorted once per records/sort change, then filtered on every keystroke.

  // Normalise the search texts in the background once the list is drawn.
  useEffect(() => prechaufferRecherche(enregistrements), [enregistrements]);

  const tries = useMemo(
    () => trierEnregistrements(def, enregistrements, tri.triColonne, tri.triSens),
    [def, enregistrements, tri],
  );
  const filtre = useMemo(() => creerFiltreListe(def, tries), [def, tries]);
  const affiches = useMemo(() => filtre(recherche, filtreStatut), [filtre, recherche, filtreStatut]);
  // The figures follow the list a moment later, so a keystroke paints the list first.
  const affichesDifferes = useDeferredValue(affiches);
  const indicateurs = useMemo(
    () => valeursIndicateurs(def, affichesDifferes, devise),
    [def, affichesDifferes, devise],
  );

  const vueCourante = () => ({ recherche, filtreStatut, triColonne: tri.triColonne, triSens: tri.triSens });
  useEffect(() => {
    memoriserVue(def.id, { recherche, filtreStatut, triColonne: tri.triColonne, triSens: tri.triSens });
  }, [def.id, recherche, filtreStatut, tri]);

  function memoriserAvantSousVue() {
    scrollMemorise.current = window.scrollY;
    memoriserVue(def.id, { ...vueCourante(), scrollY: window.scrollY });
  }

  function revenirALaListe() {
    setSousVue('liste');
    setFormulaire(null);
    const y = scrollMemorise.current;
    requestAnimationFrame(() => defiler(y));
  }

  // Tell the root about the sub-view and the dirty state.
  const { surSousVue, surSale } = props;
  useEffect(() => surSousVue(sousVue), [sousVue, surSousVue]);
  const sale = sousVue === 'formulaire' && formulaire?.sale === true;
  useEffect(() => surSale(sale), [sale, surSale]);

  // ------------------------------------------------------------------------------------------
  // Form

  function ouvrirNouveau() {
    if (!permissions.peutEcrire) return setMessage(MESSAGES.creationRefusee);
    memoriserAvantSousVue();
    const valeurs = valeursNouvelles(
      def,
      lireBrouillon(services.stockage, cleDuBrouillon),
      services.maintenant(),
    );
    setFormulaire({ valeurs, idEdition: null, sale: false, messages: {}, dialogue: false });
    setSousVue('formulaire');
    defiler(0);
  }

  function ouvrirEdition(e: Enregistrement) {
    if (!permissions.peutEcrire) return setMessage(MESSAGES.modificationRefusee);
    setFeuille(null);
    if (sousVue === 'liste') memoriserAvantSousVue();
    const version = Number(e.version_enregistrement);
    setFormulaire({
      valeurs: valeursEdition(def, e),
      idEdition: String(e.id),
      versionBase: Number.isInteger(version) && version >= 1 ? version : 1,
      sale: false,
      messages: {},
      dialogue: false,
    });
    setSousVue('formulaire');
    defiler(0);
  }

  function changerChamp(cle: string, valeur: unknown) {
    setFormulaire((f) => {
      if (!f) return f;
      const valeurs = { ...f.valeurs, [cle]: valeur };
      if (f.idEdition === null) ecrireBrouillon(services.stockage, cleDuBrouillon, valeurs);
      const messages = { ...f.messages };
      delete messages[cle];
      return { ...f, valeurs, sale: true, messages };
    });
  }

  const vueFormulaire = useMemo(
    () => (formulaire ? appliquerCalculs(def, formulaire.valeurs) : {}),
    [def, formulaire],
  );

  async function enregistrer() {
    if (!formulaire) return;
    if (!permissions.peutEcrire) return setMessage(MESSAGES.enregistrementRefuse);
    const messages = validerValeurs(def, vueFormulaire);
    if (Object.keys(messages).length > 0) {
      setFormulaire({ ...formulaire, messages, dialogue: false });
      return;
    }
    const record: Record<string, unknown> = { ...vueFormulaire, est_exemple: false };
    if (formulaire.idEdition !== null) record.id = formulaire.idEdition;
    else delete record.id;
    let resultat;
    try {
      resultat = await acces.enregistrer(
        def.table,
        record,
        formulaire.idEdition !== null ? formulaire.versionBase : undefined,
      );
    } catch (e) {
      resultat = {
        ok: false,
        message: `${MESSAGES.nonApplique} ${messageErreur(e)}`,
      };
    }
    if (!resultat.ok) {
      setMessage(resultat.message || MESSAGES.nonApplique);
      if (resultat.conflit) revenirALaListe();
      else setFormulaire({ ...formulaire, dialogue: false });
      return;
    }
    if (formulaire.idEdition === null) supprimerBrouillon(services.stockage, cleDuBrouillon);
    setMessage(resultat.message || (formulaire.idEdition !== null ? MESSAGES.modifie : MESSAGES.cree));
    if (resultat.record) setFiche(resultat.record);
    await charger();
    props.surDonneesModifiees();
    revenirALaListe();
  }

  function quitterFormulaire(force: boolean) {
    if (formulaire?.sale && !force) {
      setFormulaire({ ...formulaire, dialogue: true });
      return;
    }
    revenirALaListe();
  }

  // ------------------------------------------------------------------------------------------
  // Record view and deletion

  function ouvrirFiche(e: Enregistrement) {
    setFeuille(null);
    memoriserAvantSousVue();
    setFiche(e as Enregistrement);
    setSousVue('fiche');
    defiler(0);
  }

  function demanderSuppression(ids: string[], texte: string) {
    setFeuille(null);
    if (!permissions.peutSupprimer) return setMessage(MESSAGES.suppressionRefusee);
    setSuppression({ ids, texte });
  }

  async function confirmerSuppression() {
    if (!suppression) return;
    const { ids } = suppression;
    let resultat: ResultatSuppression;
    try {
      resultat = await acces.supprimer(def.table, ids);
    } catch (e) {
      resultat = { ok: false, message: `Suppression non appliquée : ${messageErreur(e)}` };
    }
    setSuppression(null);
    if (!resultat.ok) return setMessage(resultat.message);
    setSelection((s) => new Set([...s].filter((id) => !ids.includes(id))));
    if (sousVue === 'fiche' && fiche && ids.includes(String(fiche.id))) revenirALaListe();
    await charger();
    props.surDonneesModifiees();
    setMessage(`${ids.length} élément(s) supprimé(s) définitivement.`);
  }

  // ------------------------------------------------------------------------------------------
  // CSV

  async function exporterCsv() {
    setOutilsOuverts(false);
    const contenu = texteEnBase64(texteCsv(def, affiches));
    const resultat = await services.enregistrerFichier(
      nomFichierCsv(def, services.maintenant()),
      TYPE_CSV,
      contenu,
    );
    setMessage(messageExport(affiches.length, resultat));
  }

  async function importerCsv(e: ChangeEvent<HTMLInputElement>) {
    const fichier = e.target.files?.[0];
    // Reset at once, so the same file can be chosen again.
    e.target.value = '';
    setOutilsOuverts(false);
    if (!fichier) return;
    if (!permissions.peutEcrire) return setMessage(MESSAGE_IMPORT_REFUSE);
    let texte: string;
    try {
      texte = await fichier.text();
    } catch {
      return setMessage(MESSAGE_CSV_ILLISIBLE);
    }
    const resultat = await importerTexteCsv(
      def,
      texte,
      (ligne) => acces.enregistrer(def.table, ligne),
      services.maintenant,
    );
    await charger();
    props.surDonneesModifiees();
    setMessage(resultat.message);
  }

  function outilIndisponible(fonction: string) {
    setOutilsOuverts(false);
    setFeuille(null);
    setMessage(messageIndisponible(fonction));
  }

  // ------------------------------------------------------------------------------------------
  // The root's back request: the first open layer closes.

  const fermetures: Record<Couche, () => void> = {
    dialogueFormulaire: () => formulaire && setFormulaire({ ...formulaire, dialogue: false }),
    outils: () => setOutilsOuverts(false),
    suppression: () => setSuppression(null),
    feuille: () => setFeuille(null),
    sousVue: () => (sousVue === 'formulaire' ? quitterFormulaire(false) : revenirALaListe()),
  };
  useRetourModule(
    props.enregistrerRetour,
    {
      dialogueFormulaire: formulaire?.dialogue === true,
      outils: outilsOuverts,
      suppression: suppression !== null,
      feuille: feuille !== null,
      sousVue,
    },
    (couche) => fermetures[couche](),
  );

  // ------------------------------------------------------------------------------------------
  // Selection

  const selectionner = useCallback((id: string) => {
    setSelection((s) => {
      const suivante = new Set(s);
      if (suivante.has(id)) suivante.delete(id);
      else suivante.add(id);
      return suivante;
    });
  }, []);
  const toutSelectionner = () =>
    setSelection((s) =>
      s.size === affiches.length ? new Set() : new Set(affiches.map((e) => String(e.id))),
    );
  const trierPar = useCallback((cle: string) => setTri((t) => basculerTri(t, cle)), []);

  // ------------------------------------------------------------------------------------------
  // Drawing

  const ficheAffichee = fiche ? (enregistrements.find((e) => e.id === fiche.id) ?? fiche) : null;
  const titreSousVue =
    sousVue === 'formulaire'
      ? `${formulaire?.idEdition ? 'Modifier' : 'Nouveau'} · ${def.objetCentral}`
      : `Fiche · ${def.objetCentral}`;
  const quitterSousVue = () => (sousVue === 'formulaire' ? quitterFormulaire(false) : revenirALaListe());

  const banniere = message && (
    <div className="banniere-module" role="status">
      <span>{message}</span>
      <button
        type="button"
        className="bouton-fermer"
        aria-label="Fermer le message"
        onClick={() => setMessage(null)}
      >
        ×
      </button>
    </div>
  );

  const barreSousVue =
    sousVue !== 'liste' &&
    (modeTelephone ? (
      <div className="barre-sous-vue telephone">
        <button type="button" className="bouton" onClick={quitterSousVue}>
          Retour
        </button>
        <strong>{titreSousVue}</strong>
        <button type="button" className="bouton" onClick={quitterSousVue}>
          {sousVue === 'formulaire' ? 'Annuler' : 'Fermer'}
        </button>
      </div>
    ) : (
      <div className="barre-sous-vue">
        <button type="button" className="bouton" onClick={quitterSousVue}>
          Retour à la liste
        </button>
      </div>
    ));

  const outils = (
    <div className="outils-liste">
      {permissions.peutEcrire && (
        <button type="button" className="bouton" onClick={() => fichierCsv.current?.click()}>
          Importer CSV
        </button>
      )}
      <button
        type="button"
        className="bouton"
        disabled={affiches.length === 0}
        onClick={() => void exporterCsv()}
      >
        CSV
      </button>
      <SelecteurOrientation
        libelle="Orientation de la liste"
        initiale="paysage"
        onChange={() => outilIndisponible('Orientation de la liste')}
      />
      <button type="button" className="bouton" onClick={() => outilIndisponible('Alignement')}>
        Alignement
      </button>
      <button
        type="button"
        className="bouton"
        disabled={affiches.length === 0}
        onClick={() => outilIndisponible('Aperçu')}
      >
        Aperçu
      </button>
      <button type="button" className="bouton" onClick={() => outilIndisponible('Fiche vierge')}>
        Fiche vierge
      </button>
    </div>
  );

  let contenuListe;
  if (chargement && enregistrements.length === 0)
    contenuListe = <p className="etat-vide">Chargement des données locales...</p>;
  else if (enregistrements.length === 0)
    contenuListe = (
      <div className="etat-vide">
        <p>Aucun élément enregistré dans {def.nom}.</p>
        {permissions.peutEcrire && (
          <button type="button" className="bouton principal" onClick={ouvrirNouveau}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  else if (affiches.length === 0)
    contenuListe = (
      <div className="etat-vide">
        <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
        <button
          type="button"
          className="bouton"
          onClick={() => {
            setRecherche('');
            setFiltreStatut(FILTRE_TOUS);
          }}
        >
          Effacer les filtres
        </button>
      </div>
    );
  else if (modeTelephone)
    contenuListe = (
      <ListeTelephone
        definition={def}
        enregistrements={affiches}
        selection={selection}
        devise={devise}
        onSelectionner={selectionner}
        onOuvrir={ouvrirFiche}
        onActions={(e) => setFeuille((f) => (f && f.id === e.id ? null : e))}
      />
    );
  else
    contenuListe = (
      <ListeBureau
        definition={def}
        enregistrements={affiches}
        selection={selection}
        tri={tri}
        devise={devise}
        peutEcrire={permissions.peutEcrire}
        onTrier={trierPar}
        onToutSelectionner={toutSelectionner}
        onSelectionner={selectionner}
        onOuvrir={ouvrirFiche}
        onModifier={ouvrirEdition}
      />
    );

  return (
    <section className={`ecran-module${modeTelephone ? ' telephone' : ''}`} aria-label={def.nom}>
      {barreSousVue}
      {banniere}
      {sousVue === 'liste' && (
        <>
          <header className="entete-module">
            <h1>{def.nom}</h1>
            <p className="compteur">{texteCompteur(affiches, permissions.peutEcrire)}</p>
          </header>
          <div className="indicateurs">
            {indicateurs.map((i) => (
              <div key={i.libelle} className="indicateur">
                <span className="indicateur-libelle">{i.libelle}</span>
                <strong className="indicateur-valeur">{i.valeur}</strong>
              </div>
            ))}
          </div>
          <div className="barre-liste">
            <input
              type="search"
              className="recherche"
              aria-label={`Rechercher dans ${def.nom}`}
              placeholder="Rechercher…"
              value={recherche}
              onChange={(e) => setRecherche(e.target.value)}
            />
            <select
              aria-label="Filtrer par statut"
              value={filtreStatut}
              onChange={(e) => setFiltreStatut(e.target.value)}
            >
              <option value={FILTRE_TOUS}>Tous</option>
              {optionsStatut.map((o) => (
                <option key={o} value={o}>
                  {o}
                </option>
              ))}
            </select>
            {permissions.peutEcrire && (
              <button
                type="button"
                className="bouton principal carre"
                aria-label={`Ajouter ${def.objetCentral}`}
                onClick={ouvrirNouveau}
              >
                +
              </button>
            )}
          </div>
          {modeTelephone ? (
            <div className="tiroir-outils">
              <button
                type="button"
                className="bouton"
                aria-expanded={outilsOuverts}
                onClick={() => setOutilsOuverts((o) => !o)}
              >
                {outilsOuverts ? 'Outils ▴' : 'Outils ▾'}
              </button>
              {outilsOuverts && outils}
            </div>
          ) : (
            outils
          )}
          <input
            ref={fichierCsv}
            type="file"
            accept=".csv,text/csv"
            hidden
            data-testid="fichier-csv"
            onChange={(e) => void importerCsv(e)}
          />
          {selection.size > 0 && (
            <div className="barre-selection" role="region" aria-label="Sélection">
              <span>{selection.size} élément(s) sélectionné(s)</span>
              {permissions.peutSupprimer && (
                <button
                  type="button"
                  className="bouton danger"
                  onClick={() =>
                    demanderSuppression([...selection], `${selection.size} élément(s) sélectionné(s)`)
                  }
                >
                  Supprimer ({selection.size})
                </button>
              )}
              <button
                type="button"
                className="bouton"
                onClick={() => outilIndisponible('Exporter PDF sélection')}
              >
                Exporter PDF sélection
              </button>
            </div>
          )}
          {contenuListe}
        </>
      )}
      {sousVue === 'fiche' && ficheAffichee && (
        <Fiche
          definition={def}
          enregistrement={ficheAffichee}
          devise={devise}
          modeTelephone={modeTelephone}
          peutEcrire={permissions.peutEcrire}
          peutSupprimer={permissions.peutSupprimer}
          onSupprimer={() =>
            demanderSuppression([String(ficheAffichee.id)], `cette fiche (${def.objetCentral})`)
          }
          onModifier={() => ouvrirEdition(ficheAffichee)}
          onDocument={outilIndisponible}
        />
      )}
      {sousVue === 'formulaire' && formulaire && (
        <Formulaire
          definition={def}
          vue={vueFormulaire}
          messages={formulaire.messages}
          edition={formulaire.idEdition !== null}
          formation={formation}
          devise={devise}
          largeur={fenetre.largeur}
          dialogueOuvert={formulaire.dialogue}
          onChanger={changerChamp}
          onEnregistrer={() => void enregistrer()}
          onAnnuler={() => quitterFormulaire(false)}
          onContinuer={() => setFormulaire({ ...formulaire, dialogue: false })}
          onAbandonner={() => quitterFormulaire(true)}
          onDemarrerFormation={props.surDemarrerFormation}
        />
      )}
      {feuille && (
        <Dialogue
          nom={`Actions — ${identifiantAffiche(def, feuille)}`}
          onFermer={() => setFeuille(null)}
          className="feuille-actions"
          fermerSurFond
        >
          <div className="feuille-barre">
            <button type="button" className="bouton" onClick={() => setFeuille(null)}>
              Retour
            </button>
            <strong>{identifiantAffiche(def, feuille)}</strong>
            <button type="button" className="bouton" onClick={() => setFeuille(null)}>
              Fermer
            </button>
          </div>
          <button type="button" className="element-feuille" onClick={() => ouvrirFiche(feuille)}>
            Ouvrir la fiche détaillée
          </button>
          {permissions.peutEcrire && (
            <button type="button" className="element-feuille" onClick={() => ouvrirEdition(feuille)}>
              Modifier l'enregistrement
            </button>
          )}
          <button
            type="button"
            className="element-feuille"
            onClick={() => outilIndisponible('Consulter / PDF A4 interne')}
          >
            Consulter / PDF A4 interne
          </button>
          <button type="button" className="element-feuille" onClick={() => outilIndisponible('Imprimer A4')}>
            Imprimer A4
          </button>
          {permissions.peutSupprimer && (
            <button
              type="button"
              className="element-feuille danger"
              onClick={() => demanderSuppression([String(feuille.id)], identifiantAffiche(def, feuille))}
            >
              Supprimer
            </button>
          )}
        </Dialogue>
      )}
      {suppression && (
        <Dialogue nom="Confirmer la suppression" onFermer={() => setSuppression(null)}>
          <h3>Confirmer la suppression</h3>
          <p>
            Voulez-vous supprimer définitivement {suppression.texte} ? Cette opération est enregistrée dans le
            journal d'audit SHA-256.
          </p>
          <div className="boutons-dialogue">
            <button type="button" className="bouton" onClick={() => setSuppression(null)}>
              Annuler
            </button>
            <button type="button" className="bouton danger" onClick={() => void confirmerSuppression()}>
              Confirmer la suppression
            </button>
          </div>
        </Dialogue>
      )}
    </section>
  );
}
