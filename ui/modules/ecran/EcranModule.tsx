// The generic module screen: one component for the five modules, driven by the definition. It
// puts together the list, the record view and the form, the CSV tools, deletion, the documents
// and the alignment toolbar, and the phone layers, over the hooks that hold their state; records
// go through the device's one access, whose change feed keeps the list and the record view current.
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
import { VisionneuseA4 } from '../../documents/visionneuse/VisionneuseA4';
import { alignementAffiche, cibleAlignement, libelleBasculeAlignement } from './alignementListe';
import { BarreAlignement } from './BarreAlignement';
import { EnteteModule } from './EnteteModule';
import { FeuilleActions } from './FeuilleActions';
import { Fiche } from './Fiche';
import { ComplementsFiche } from '../liens/ComplementsFiche';
import { DialogueSuppressionCaisse } from '../liens/paiements/DialogueSuppressionCaisse';
import { DEF_TICKETS, TABLE_CAISSE } from '../../domain/liens/paiements';
import { OutilsListe } from './OutilsListe';
import type { ProprietesEcranModule } from './proprietesEcran';
import type { Couche } from './retour';
import { servicesModuleParDefaut, type ServicesModule } from './servicesModule';
import { useBarreAlignement } from './useBarreAlignement';
import { useCsvModule } from './useCsvModule';
import { useDocumentsModule } from './useDocumentsModule';
import { useListeModule } from './useListeModule';
import { DEBUT_MESSAGE_HORS_LIGNE } from '../../donnees/acces';
import { useChangements, useDonnees } from '../../donnees/ContexteDonnees';
import { MESSAGE_FICHE_SUPPRIMEE, useFicheSuivie } from './useFicheSuivie';
import { useRetourModule } from './useRetourModule';
import { useIntention } from './useIntention';
import { useSousVue } from './useSousVue';
import { saisiesClients } from '../liens/clients/saisiesClients';
import { HistoriqueClient } from '../liens/clients/HistoriqueClient';
import { DialogueDoublons } from '../liens/clients/DialogueDoublons';
import { FusionClients } from '../liens/clients/FusionClients';
import { useDoublonsClient } from '../liens/clients/useDoublonsClient';
import { trouverPays } from '../../domain/pays';
import { useSuppressionModule } from './useSuppressionModule';
import { avecSerieNormalisee, definitionAvecSerie, TABLE_TICKETS } from '../../domain/liens/appareil';
import { SectionAppareil } from '../liens/appareil/SectionAppareil';
import { PuceFiltre } from './PuceFiltre';
import { trouverParCode } from '../../domain/tableauDeBord/code';
import { chercherParCodeImprime } from './chercherParCode';
import { SectionComptoir } from '../liens/comptoir/SectionComptoir';
import { ClotureCaisse } from '../caisse/ClotureCaisse';
import './ecran.css';

export function EcranModule(props: ProprietesEcranModule & { services?: Partial<ServicesModule> }) {
  const { definition: def, permissions, devise, formation, surDonneesModifiees } = props;
  const services = useMemo(() => ({ ...servicesModuleParDefaut(), ...props.services }), [props.services]);
  const acces = useDonnees();
  const fenetre = useFenetre();
  const modeTelephone = fenetre.modeTelephone;
  // The form and the record view show inputs kept beside the module's own fields (a serial number).
  const defSaisie = useMemo(() => definitionAvecSerie(def), [def]);

  const [message, setMessage] = useState<string | null>(null);
  const [outilsOuverts, setOutilsOuverts] = useState(false);
  const [feuille, setFeuille] = useState<Enregistrement | null>(null);

  const liste = useListeModule({
    definition: def,
    devise,
    lire: acces.lire,
    lireParIds: acces.lireParIds,
    signaler: setMessage,
  });
  const navigation = useSousVue(liste);
  // Changes made anywhere show without leaving the screen; the first read is the list's own.
  useChangements(acces, [def.table], (changements) => {
    const ids = changements.get(def.table);
    if (ids === 'toute') void liste.charger();
    else if (ids) void liste.actualiser([...ids]);
    // Once the changes kept offline have all reached the principal, "offline" is no longer true.
    if (acces.operationsEnAttente?.() === 0)
      setMessage((m) => (m?.startsWith(DEBUT_MESSAGE_HORS_LIGNE) ? null : m));
  });
  const { sousVue } = navigation;

  function ouvrirFiche(e: Enregistrement) {
    setFeuille(null);
    navigation.ouvrirFiche(e);
  }

  const indicatif = trouverPays(props.structure.paysCode).indicatif;
  const doublons = useDoublonsClient({ table: def.table, acces, indicatif });
  const form = useFormulaireModule({
    definition: defSaisie,
    formation,
    peutEcrire: permissions.peutEcrire,
    stockage: services.stockage,
    maintenant: services.maintenant,
    enregistrer: (table, record, versionBase) =>
      acces.enregistrer(table, avecSerieNormalisee(record), versionBase),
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
    verifierAvant: doublons.verifier,
  });
  const { formulaire } = form;
  const saisies = useMemo(() => saisiesClients(def.id, indicatif), [def.id, indicatif]);
  useIntention({
    intention: props.intention,
    acces,
    table: def.table,
    ouvrirNouveau: form.ouvrirNouveau,
    ouvrirFiche,
    filtrer: liste.filtrerPar,
    signaler: setMessage,
    traitee: props.surIntentionTraitee,
  });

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
    signalerAilleurs: props.surAvis,
    fermerOutils: () => setOutilsOuverts(false),
    apresImport: async () => {
      await liste.charger();
      surDonneesModifiees();
    },
  });

  const docs = useDocumentsModule({
    definition: def,
    structure: props.structure,
    services,
    signaler: setMessage,
  });
  const barre = useBarreAlignement({
    definition: def,
    affiches: liste.affiches,
    alignement: docs.alignement,
    changer: docs.changerAlignement,
  });
  /** Every tool closes the phone tools drawer and the action sheet. */
  function outil(action: () => unknown) {
    setOutilsOuverts(false);
    setFeuille(null);
    void action();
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
    visionneuse: docs.fermerVisionneuse,
    sousVue: quitterSousVue,
  };
  useRetourModule(
    props.enregistrerRetour,
    {
      dialogueFormulaire: formulaire?.dialogue === true,
      outils: outilsOuverts,
      suppression: suppressions.suppression !== null,
      feuille: feuille !== null,
      visionneuse: docs.visionneuse !== null,
      sousVue,
    },
    (couche) => fermetures[couche](),
  );

  const { fiche } = navigation;
  const suivie = useFicheSuivie({ acces, table: def.table, fiche, signaler: setMessage });
  const ficheAffichee = fiche
    ? (suivie.actuelle ?? liste.enregistrements.find((e) => e.id === fiche.id) ?? fiche)
    : null;
  const { selection, affiches } = liste;
  const choisis =
    selection.size === 2 ? liste.enregistrements.filter((e) => selection.has(String(e.id))) : [];
  const pairFusion = choisis.length === 2 ? ([choisis[0], choisis[1]] as const) : null;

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
            onValider={async (texte) => {
              // A code typed whole opens its record; the search is emptied for the next one. A
              // scan made while the list is still loading is found by the code's index.
              const trouve =
                trouverParCode(def, liste.enregistrements, texte) ??
                (liste.chargement ? await chercherParCodeImprime(acces, def, texte) : null);
              if (!trouve) return;
              liste.setRecherche('');
              ouvrirFiche(trouve);
            }}
            onFiltrer={liste.setFiltreStatut}
            onAjouter={() => form.ouvrirNouveau()}
          />
          {liste.filtreAutre && (
            <PuceFiltre filtre={liste.filtreAutre} onRetirer={() => liste.filtrerPar(null)} />
          )}
          {def.table === TABLE_CAISSE && props.baseCloture && permissions.peutEcrire && !formation && (
            <ClotureCaisse
              acces={acces}
              db={props.baseCloture}
              utilisateur={props.compte.identifiant}
              structure={props.structure}
              sorties={services}
              maintenant={services.maintenant}
            />
          )}
          <OutilsListe
            peutEcrire={permissions.peutEcrire}
            listeVide={affiches.length === 0}
            modeTelephone={modeTelephone}
            ouverts={outilsOuverts}
            importation={csv.progression}
            onBasculer={() => setOutilsOuverts((o) => !o)}
            onImporter={csv.choisirFichier}
            onExporter={() => void csv.exporter()}
            orientation={docs.orientationListe}
            onOrientation={docs.changerOrientationListe}
            libelleAlignement={libelleBasculeAlignement(docs.alignement)}
            alignementActif={barre.actif}
            onAlignement={() => outil(barre.basculer)}
            onApercu={() => outil(() => docs.apercuListe(affiches))}
            onFicheVierge={() => outil(docs.ficheVierge)}
          />
          {barre.actif && (
            <BarreAlignement
              cible={cibleAlignement(def, affiches, barre.choisie)}
              selection={barre.choisie !== null}
              portee={barre.portee}
              affiche={alignementAffiche(docs.alignement, def, barre.choisie)}
              onPortee={barre.setPortee}
              onHorizontal={(h) => barre.ajuster({ h })}
              onVertical={(v) => barre.ajuster({ v })}
              onMarges={(pad) => barre.ajuster({ pad })}
              onReinitialiser={barre.reinitialiser}
            />
          )}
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
              onExporterPdf={() =>
                outil(() => docs.exporterSelection(affiches.filter((e) => selection.has(String(e.id)))))
              }
            >
              {def.id === 'module4' && pairFusion && permissions.peutEcrire && permissions.peutSupprimer && (
                <FusionClients
                  clients={pairFusion}
                  signaler={setMessage}
                  apresFusion={(ids) => {
                    liste.retirerDeSelection([...ids]);
                    void liste.charger();
                    surDonneesModifiees();
                  }}
                />
              )}
            </BarreSelection>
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
            onCreer={() => form.ouvrirNouveau()}
            onEffacerFiltres={liste.effacerFiltres}
            onTrier={liste.trierPar}
            onToutSelectionner={liste.toutSelectionner}
            onSelectionner={liste.selectionner}
            onOuvrir={ouvrirFiche}
            onModifier={form.ouvrirEdition}
            onActions={(e) => setFeuille((f) => (f && f.id === e.id ? null : e))}
            alignement={docs.alignement}
            alignementActif={barre.actif}
            choisie={barre.choisie}
            onChoisir={barre.choisir}
          />
        </>
      )}
      {sousVue === 'fiche' && suivie.supprimee && (
        <p className="fiche-supprimee" role="alert">
          {MESSAGE_FICHE_SUPPRIMEE}
        </p>
      )}
      {sousVue === 'fiche' && ficheAffichee && (
        <Fiche
          definition={defSaisie}
          enregistrement={ficheAffichee}
          devise={devise}
          modeTelephone={modeTelephone}
          peutEcrire={permissions.peutEcrire && !suivie.supprimee}
          peutSupprimer={permissions.peutSupprimer && !suivie.supprimee}
          onSupprimer={() =>
            demanderSuppression([String(ficheAffichee.id)], `cette fiche (${def.objetCentral})`)
          }
          onModifier={() => form.ouvrirEdition(ficheAffichee)}
          orientation={docs.orientationFiche}
          onOrientation={docs.changerOrientationFiche}
          onWhatsApp={() => void docs.envoyerWhatsApp(ficheAffichee)}
          onApercu={() => docs.apercuFiche(ficheAffichee)}
          onImprimer={() => void docs.imprimerFiche(ficheAffichee)}
          onExporter={() => void docs.exporterFiche(ficheAffichee)}
          complements={
            <>
              <ComplementsFiche
                definition={def}
                enregistrement={ficheAffichee}
                devise={devise}
                peutEcrire={permissions.peutEcrire && !suivie.supprimee}
                signaler={setMessage}
                maintenant={services.maintenant}
              />
              {def.table === TABLE_TICKETS && (
                <SectionAppareil
                  ticket={ficheAffichee}
                  profil={props.structure}
                  peutEcrire={permissions.peutEcrire && !suivie.supprimee}
                  maintenant={services.maintenant}
                  signaler={setMessage}
                  onOuvrir={ouvrirFiche}
                  onRetourGarantie={(valeurs) => form.ouvrirNouveau(valeurs)}
                />
              )}
              <SectionComptoir
                definition={def}
                enregistrement={ficheAffichee}
                structure={props.structure}
                devise={devise}
                servePar={props.compte.nom_complet}
                services={services}
                signaler={setMessage}
              />
              {def.id === 'module4' && (
                <HistoriqueClient
                  client={ficheAffichee}
                  devise={devise}
                  peutEcrire={permissions.peutEcrire && !suivie.supprimee}
                  ouvrirModule={props.ouvrirModule}
                />
              )}
            </>
          }
        />
      )}
      {sousVue === 'formulaire' && formulaire && (
        <Formulaire
          definition={defSaisie}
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
          saisies={saisies}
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
          onConsulter={() => outil(() => docs.apercuFiche(feuille))}
          onImprimer={() => outil(() => docs.imprimerFiche(feuille))}
        />
      )}
      {docs.visionneuse && docs.description && (
        <VisionneuseA4
          description={docs.description}
          type={docs.visionneuse.type}
          message={message}
          nomFichierPartage={docs.nomFichierPartage}
          rendrePdf={services.rendrePdf}
          partagerFichier={services.partagerFichier}
          onOrientation={docs.orienterVisionneuse}
          onImprimer={docs.imprimerVisionneuse}
          onEnregistrerPdf={() => docs.exporterVisionneuse(false)}
          onExterne={() => docs.exporterVisionneuse(true)}
          onPartagerFiche={
            docs.visionneuse.enregistrements.length === 1
              ? () => docs.envoyerWhatsApp(docs.visionneuse!.enregistrements[0])
              : undefined
          }
          onFermer={docs.fermerVisionneuse}
        />
      )}
      {doublons.doublons && (
        <DialogueDoublons
          doublons={doublons.doublons}
          fermer={doublons.fermer}
          ouvrir={(client) => {
            doublons.fermer();
            form.quitter(true);
            ouvrirFiche(client);
          }}
          enregistrerQuandMeme={() => {
            doublons.fermer();
            void form.enregistrer(true);
          }}
        />
      )}
      {suppressions.suppression && def.table === TABLE_CAISSE && (
        <DialogueSuppressionCaisse
          acces={acces}
          defTickets={DEF_TICKETS}
          ids={suppressions.suppression.ids}
          texte={suppressions.suppression.texte}
          devise={devise}
          onAnnuler={suppressions.annuler}
          onConfirmer={(autrement) => void suppressions.confirmer(autrement)}
        />
      )}
      {suppressions.suppression && def.table !== TABLE_CAISSE && (
        <DialogueSuppression
          texte={suppressions.suppression.texte}
          onAnnuler={suppressions.annuler}
          onConfirmer={() => void suppressions.confirmer()}
        />
      )}
    </section>
  );
}
