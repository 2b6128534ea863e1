// The generic module screen: one component for the five modules, driven by the definition. It
// puts together the list, the record view and the form, the CSV tools, deletion and the phone
// layers, over the hooks that hold their state; records go through one injected access.
import { useEffect, useMemo, useState } from 'react';
import { useFenetre } from '../../commun/useFenetre';
import type { Enregistrement } from '../../domain/definition';
import { Formulaire } from '../formulaire/Formulaire';
import { useFormulaireModule } from '../formulaire/useFormulaireModule';
import { BanniereMessage } from './BanniereMessage';
import { BarreListe } from './BarreListe';
import { BarreSelection } from './BarreSelection';
import { BarreSousVue } from './BarreSousVue';
import { ContenuListe } from './ContenuListe';
import { DialogueSuppression } from './DialogueSuppression';
import { messageIndisponible } from './elements';
import { EnteteModule } from './EnteteModule';
import { FeuilleActions } from './FeuilleActions';
import { Fiche } from './Fiche';
import { OutilsListe } from './OutilsListe';
import type { ProprietesEcranModule } from './proprietesEcran';
import type { Couche } from './retour';
import { servicesModuleParDefaut, type ServicesModule } from './servicesModule';
import { useCsvModule } from './useCsvModule';
import { useListeModule } from './useListeModule';
import { useRetourModule } from './useRetourModule';
import { useSousVue } from './useSousVue';
import { useSuppressionModule } from './useSuppressionModule';
import './ecran.css';

export function EcranModule(props: ProprietesEcranModule & { services?: Partial<ServicesModule> }) {
  const { definition: def, permissions, devise, formation, surDonneesModifiees } = props;
  const services = useMemo(() => ({ ...servicesModuleParDefaut(), ...props.services }), [props.services]);
  const utilisateur = props.compte.identifiant;
  const acces = useMemo(() => services.acces({ utilisateur, formation }), [services, utilisateur, formation]);
  const fenetre = useFenetre();
  const modeTelephone = fenetre.modeTelephone;

  const [message, setMessage] = useState<string | null>(null);
  const [outilsOuverts, setOutilsOuverts] = useState(false);
  const [feuille, setFeuille] = useState<Enregistrement | null>(null);

  const liste = useListeModule({ definition: def, devise, lire: acces.lire, signaler: setMessage });
  const navigation = useSousVue(liste);
  const { sousVue } = navigation;

  function ouvrirFiche(e: Enregistrement) {
    setFeuille(null);
    navigation.ouvrirFiche(e);
  }

  const form = useFormulaireModule({
    definition: def,
    formation,
    peutEcrire: permissions.peutEcrire,
    stockage: services.stockage,
    maintenant: services.maintenant,
    enregistrer: acces.enregistrer,
    signaler: setMessage,
    surOuverture: () => {
      setFeuille(null);
      navigation.ouvrir('formulaire');
    },
    surEnregistre: async (record) => {
      if (record) navigation.setFiche(record);
      await liste.charger();
      surDonneesModifiees();
    },
    surFin: navigation.revenirALaListe,
  });
  const { formulaire } = form;

  const suppressions = useSuppressionModule({
    peutSupprimer: permissions.peutSupprimer,
    supprimer: (ids) => acces.supprimer(def.table, ids),
    signaler: setMessage,
    apresSuppression: async (ids) => {
      liste.retirerDeSelection(ids);
      const fiche = navigation.fiche;
      if (sousVue === 'fiche' && fiche && ids.includes(String(fiche.id))) navigation.revenirALaListe();
      await liste.charger();
      surDonneesModifiees();
    },
  });
  function demanderSuppression(ids: string[], texte: string) {
    setFeuille(null);
    suppressions.demander(ids, texte);
  }

  const csv = useCsvModule({
    definition: def,
    affiches: liste.affiches,
    peutEcrire: permissions.peutEcrire,
    enregistrer: acces.enregistrer,
    enregistrerLot: acces.enregistrerLot,
    enregistrerFichier: services.enregistrerFichier,
    maintenant: services.maintenant,
    signaler: setMessage,
    fermerOutils: () => setOutilsOuverts(false),
    apresImport: async () => {
      await liste.charger();
      surDonneesModifiees();
    },
  });

  function outilIndisponible(fonction: string) {
    setOutilsOuverts(false);
    setFeuille(null);
    setMessage(messageIndisponible(fonction));
  }

  const quitterSousVue = () =>
    sousVue === 'formulaire' ? form.quitter(false) : navigation.revenirALaListe();

  // Tell the root about the sub-view, the dirty state and how Back closes this screen's layers.
  const { surSousVue, surSale } = props;
  useEffect(() => surSousVue(sousVue), [sousVue, surSousVue]);
  const sale = sousVue === 'formulaire' && formulaire?.sale === true;
  useEffect(() => surSale(sale), [sale, surSale]);

  const fermetures: Record<Couche, () => void> = {
    dialogueFormulaire: form.fermerDialogue,
    outils: () => setOutilsOuverts(false),
    suppression: suppressions.annuler,
    feuille: () => setFeuille(null),
    sousVue: quitterSousVue,
  };
  useRetourModule(
    props.enregistrerRetour,
    {
      dialogueFormulaire: formulaire?.dialogue === true,
      outils: outilsOuverts,
      suppression: suppressions.suppression !== null,
      feuille: feuille !== null,
      sousVue,
    },
    (couche) => fermetures[couche](),
  );

  const { fiche } = navigation;
  const ficheAffichee = fiche ? (liste.enregistrements.find((e) => e.id === fiche.id) ?? fiche) : null;
  const { selection, affiches } = liste;

  return (
    <section className={`ecran-module${modeTelephone ? ' telephone' : ''}`} aria-label={def.nom}>
      {sousVue !== 'liste' && (
        <BarreSousVue
          definition={def}
          sousVue={sousVue}
          edition={Boolean(formulaire?.idEdition)}
          modeTelephone={modeTelephone}
          onQuitter={quitterSousVue}
        />
      )}
      {message && <BanniereMessage message={message} onFermer={() => setMessage(null)} />}
      {sousVue === 'liste' && (
        <>
          <EnteteModule
            definition={def}
            affiches={affiches}
            peutEcrire={permissions.peutEcrire}
            indicateurs={liste.indicateurs}
          />
          <BarreListe
            definition={def}
            recherche={liste.recherche}
            filtreStatut={liste.filtreStatut}
            peutEcrire={permissions.peutEcrire}
            onRechercher={liste.setRecherche}
            onFiltrer={liste.setFiltreStatut}
            onAjouter={form.ouvrirNouveau}
          />
          <OutilsListe
            peutEcrire={permissions.peutEcrire}
            listeVide={affiches.length === 0}
            modeTelephone={modeTelephone}
            ouverts={outilsOuverts}
            importation={csv.progression}
            onBasculer={() => setOutilsOuverts((o) => !o)}
            onImporter={csv.choisirFichier}
            onExporter={() => void csv.exporter()}
            onIndisponible={outilIndisponible}
          />
          <input
            ref={csv.fichierCsv}
            type="file"
            accept=".csv,text/csv"
            hidden
            data-testid="fichier-csv"
            onChange={(e) => void csv.importer(e)}
          />
          {selection.size > 0 && (
            <BarreSelection
              nombre={selection.size}
              peutSupprimer={permissions.peutSupprimer}
              onSupprimer={() =>
                demanderSuppression([...selection], `${selection.size} élément(s) sélectionné(s)`)
              }
              onExporterPdf={() => outilIndisponible('Exporter PDF sélection')}
            />
          )}
          <ContenuListe
            definition={def}
            chargement={liste.chargement}
            enregistrements={liste.enregistrements}
            affiches={affiches}
            selection={selection}
            tri={liste.tri}
            devise={devise}
            peutEcrire={permissions.peutEcrire}
            modeTelephone={modeTelephone}
            onCreer={form.ouvrirNouveau}
            onEffacerFiltres={liste.effacerFiltres}
            onTrier={liste.trierPar}
            onToutSelectionner={liste.toutSelectionner}
            onSelectionner={liste.selectionner}
            onOuvrir={ouvrirFiche}
            onModifier={form.ouvrirEdition}
            onActions={(e) => setFeuille((f) => (f && f.id === e.id ? null : e))}
          />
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
          onModifier={() => form.ouvrirEdition(ficheAffichee)}
          onDocument={outilIndisponible}
        />
      )}
      {sousVue === 'formulaire' && formulaire && (
        <Formulaire
          definition={def}
          vue={form.vue}
          messages={formulaire.messages}
          edition={formulaire.idEdition !== null}
          formation={formation}
          devise={devise}
          largeur={fenetre.largeur}
          dialogueOuvert={formulaire.dialogue}
          onChanger={form.changerChamp}
          onEnregistrer={() => void form.enregistrer()}
          onAnnuler={() => form.quitter(false)}
          onContinuer={form.fermerDialogue}
          onAbandonner={() => form.quitter(true)}
          onDemarrerFormation={props.surDemarrerFormation}
        />
      )}
      {feuille && (
        <FeuilleActions
          definition={def}
          enregistrement={feuille}
          peutEcrire={permissions.peutEcrire}
          peutSupprimer={permissions.peutSupprimer}
          onFermer={() => setFeuille(null)}
          onOuvrir={() => ouvrirFiche(feuille)}
          onModifier={() => form.ouvrirEdition(feuille)}
          onSupprimer={(texte) => demanderSuppression([String(feuille.id)], texte)}
          onIndisponible={outilIndisponible}
        />
      )}
      {suppressions.suppression && (
        <DialogueSuppression
          texte={suppressions.suppression.texte}
          onAnnuler={suppressions.annuler}
          onConfirmer={() => void suppressions.confirmer()}
        />
      )}
    </section>
  );
}
