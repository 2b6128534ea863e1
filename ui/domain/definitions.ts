// The five business modules of the workshop, as constant data. Every generic screen, the store
// schema, exports and documents read these and nothing else module-specific. The order of the
// list is the order shown everywhere (menus, home, help, loops over the modules).
import {
  compteStatut,
  lireNombre,
  sommeDe,
  total,
  type DefinitionModule,
  type Enregistrement,
} from './definition';

/** The payment modes a ticket and a cash operation offer, in the order shown. */
export const MODES_PAIEMENT = [
  'Espèces',
  'MTN Mobile Money',
  'Airtel Money',
  'Orange Money',
  'Wave',
  'Virement bancaire',
] as const;

const montantTotalTicket = (v: Enregistrement) =>
  Math.max(0, lireNombre(v.quantite) * lireNombre(v.prix_unitaire));

const module1: DefinitionModule = {
  id: 'module1',
  nom: 'Tickets de dépannage PC, interventions réseau, ventes et règlements',
  nomCourt: 'Tickets & Interventions',
  icone: 'document',
  table: 'interventions_it',
  objetCentral: 'Ticket IT',
  champs: [
    {
      cle: 'numero_ticket',
      libelle: 'N° ticket / bon',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: { type: 'code', prefixe: 'INT' },
    },
    {
      cle: 'date_depot',
      libelle: 'Date dépôt / inter.',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: { type: 'dateDuJour' },
    },
    {
      cle: 'date_restitution',
      libelle: 'Date restitution',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: { type: 'dateDuJour' },
    },
    { cle: 'nom_client', libelle: 'Client / TPE', type: 'texte', obligatoire: true },
    {
      cle: 'type_intervention',
      libelle: 'Nature prestation',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Dépannage PC portable / fixe',
        'Installation Windows, Office & Antivirus',
        'Configuration Wi-Fi, LAN & Imprimante',
        'Upgrade SSD / RAM & Sauvegarde',
        'Vente PC, Accessoires & Matériel',
      ],
    },
    { cle: 'materiel_modele', libelle: 'Équipement / Modèle', type: 'texte', obligatoire: true, court: true },
    { cle: 'quantite', libelle: 'Postes / Qté', type: 'entier', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Prix unitaire', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'montant_total',
      libelle: 'Total facture',
      type: 'calcule',
      court: true,
      calcule: montantTotalTicket,
    },
    { cle: 'montant_verse', libelle: 'Montant reçu', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'reste_a_payer',
      libelle: 'Solde à payer',
      type: 'calcule',
      court: true,
      // Recomputes the total rather than reading montant_total, so evaluation order never matters;
      // an overpayment gives 0, never a negative balance.
      calcule: (v) => Math.max(0, montantTotalTicket(v) - lireNombre(v.montant_verse)),
    },
    {
      cle: 'mode_paiement',
      libelle: 'Paiement',
      type: 'select',
      obligatoire: true,
      court: true,
      options: MODES_PAIEMENT,
    },
    {
      cle: 'statut',
      libelle: 'État ticket',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: [
        'Diagnostic en cours',
        'En atelier / Attente pièce',
        'Prêt à récupérer / Solde dû',
        'Restitué & Soldé (Garanti)',
      ],
    },
    { cle: 'observations', libelle: 'N° série, panne constatée, pièces posées & garantie', type: 'textarea' },
  ],
  colonnes: [
    'numero_ticket',
    'date_depot',
    'nom_client',
    'type_intervention',
    'montant_total',
    'reste_a_payer',
  ],
  triDefaut: { colonne: 'date_depot', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total total facture', estMontant: true, formule: sommeDe('montant_total') },
    { libelle: 'Reste à recouvrer', estMontant: true, formule: sommeDe('reste_a_payer') },
    {
      libelle: 'Tickets & Interventions (Diagnostic en cours)',
      estMontant: false,
      formule: compteStatut('Diagnostic en cours'),
    },
    { libelle: 'Total tickets & interventions', estMontant: false, formule: total },
  ],
  documents: [
    {
      id: 'fiche-intervention-it-a4',
      nom: "Fiche de dépôt atelier, rapport d'intervention IT et facture A4",
      format: 'A4',
      signable: true,
    },
  ],
};

const module2: DefinitionModule = {
  id: 'module2',
  nom: 'Barème prestations IT, forfaits maintenance TPE et marges',
  nomCourt: 'Tarifs & Forfaits',
  icone: 'inventaire',
  table: 'catalogue_services',
  objetCentral: 'Forfait IT',
  champs: [
    {
      cle: 'code_service',
      libelle: 'Code tarif',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: { type: 'code', prefixe: 'CAT' },
    },
    {
      cle: 'designation',
      libelle: 'Prestation ou forfait',
      type: 'texte',
      obligatoire: true,
      identifiantAffiche: true,
    },
    {
      cle: 'domaine_it',
      libelle: 'Domaine technique',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Dépannage PC & Système',
        'Upgrade Matériel (SSD/RAM/Écran)',
        'Réseau Local LAN & Wi-Fi',
        'Maintenance Mensuelle TPE',
        'Sauvegarde & Récupération Données',
      ],
    },
    { cle: 'duree_estimee', libelle: 'Durée (heures)', type: 'entier', obligatoire: true, court: true },
    { cle: 'cout_revient', libelle: 'Coût revient', type: 'montant', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Tarif client', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'marge_unitaire',
      libelle: 'Marge nette',
      type: 'calcule',
      court: true,
      // The margin may be negative: a package sold below cost must show as a loss.
      calcule: (v) => lireNombre(v.prix_unitaire) - lireNombre(v.cout_revient),
    },
    {
      cle: 'statut',
      libelle: 'Validité',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Forfait actif', 'Offre TPE / Entreprise', 'Sur devis diagnostic', 'Archivé'],
    },
    {
      cle: 'observations',
      libelle: 'Inclus dans le forfait, durée garantie & déplacement',
      type: 'textarea',
    },
  ],
  colonnes: ['code_service', 'designation', 'domaine_it', 'duree_estimee', 'prix_unitaire', 'marge_unitaire'],
  triDefaut: { colonne: 'code_service', sens: 'asc' },
  indicateurs: [
    { libelle: 'Total coût revient', estMontant: true, formule: sommeDe('cout_revient') },
    {
      libelle: 'Tarifs & Forfaits (Forfait actif)',
      estMontant: false,
      formule: compteStatut('Forfait actif'),
    },
    { libelle: 'Total tarifs & forfaits', estMontant: false, formule: total },
  ],
  documents: [
    {
      id: 'bareme-atelix-a4',
      nom: 'Grille tarifaire officielle de maintenance PC, logiciels et réseau local A4',
      format: 'A4',
      signable: true,
    },
  ],
};

const module3: DefinitionModule = {
  id: 'module3',
  nom: 'Stocks pièces PC (SSD, RAM, chargeurs), matériel réseau et câbles',
  nomCourt: 'Matériel & Pièces',
  icone: 'inventaire',
  table: 'stocks_materiel',
  objetCentral: 'Matériel IT',
  champs: [
    {
      cle: 'code_article',
      libelle: 'Code matériel',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: { type: 'code', prefixe: 'ART' },
    },
    {
      cle: 'designation',
      libelle: 'Pièce ou équipement',
      type: 'texte',
      obligatoire: true,
      identifiantAffiche: true,
    },
    {
      cle: 'categorie',
      libelle: 'Famille IT',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Disques SSD, HDD & Clés USB',
        'Mémoires RAM, Écrans & Claviers',
        'Chargeurs, Batteries & Onduleurs',
        'Routeurs Wi-Fi, Switchs & Câbles RJ45',
        'Souris, Sacoches & Consommables Atelier',
      ],
    },
    { cle: 'stock_actuel', libelle: 'Qté en stock', type: 'entier', obligatoire: true, court: true },
    { cle: 'seuil_alerte', libelle: 'Seuil alerte', type: 'entier', obligatoire: true, court: true },
    { cle: 'prix_unitaire', libelle: 'Prix achat unit.', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'valeur_stock',
      libelle: 'Valeur stock',
      type: 'calcule',
      court: true,
      calcule: (v) => lireNombre(v.stock_actuel) * lireNombre(v.prix_unitaire),
    },
    {
      cle: 'statut',
      libelle: 'Disponibilité',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Disponible atelier', 'Stock bas à racheter', 'Rupture', 'Réservé intervention'],
    },
    {
      cle: 'observations',
      libelle: 'Compatibilité PC, garantie fournisseur & emplacement',
      type: 'textarea',
    },
  ],
  colonnes: ['code_article', 'designation', 'categorie', 'stock_actuel', 'prix_unitaire', 'valeur_stock'],
  triDefaut: { colonne: 'designation', sens: 'asc' },
  indicateurs: [
    { libelle: 'Valeur totale du stock', estMontant: true, formule: sommeDe('valeur_stock') },
    {
      libelle: 'Matériel & Pièces (Disponible atelier)',
      estMontant: false,
      formule: compteStatut('Disponible atelier'),
    },
    { libelle: 'Total matériel & pièces', estMontant: false, formule: total },
  ],
  documents: [
    {
      id: 'inventaire-materiel-it-a4',
      nom: 'Inventaire officiel des pièces PC, disques SSD et matériel réseau A4',
      format: 'A4',
      signable: true,
    },
  ],
};

const module4: DefinitionModule = {
  id: 'module4',
  nom: 'Répertoire clients TPE, particuliers, parcs PC et grossistes IT',
  nomCourt: 'Clients & Parcs PC',
  icone: 'document',
  table: 'clients_parcs',
  objetCentral: 'Client / Parc PC',
  champs: [
    {
      cle: 'code_client',
      libelle: 'Code fiche',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: { type: 'code', prefixe: 'CLI' },
    },
    {
      cle: 'nom_complet',
      libelle: 'Nom / Entreprise / TPE',
      type: 'texte',
      obligatoire: true,
      identifiantAffiche: true,
    },
    {
      cle: 'type_client',
      libelle: 'Profil compte',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'TPE / Cabinet / Bureau',
        'Commerce / Pharmacie / Agence',
        'École / Cybercafé / ONG',
        'Particulier / Étudiant',
        'Grossiste matériel informatique',
      ],
    },
    { cle: 'telephone', libelle: 'Téléphone / WhatsApp', type: 'texte', obligatoire: true, court: true },
    { cle: 'quartier_zone', libelle: 'Quartier / Site', type: 'texte', obligatoire: true, court: true },
    { cle: 'parc_machines', libelle: 'Parc PC & Réseau', type: 'texte', court: true },
    {
      cle: 'statut',
      libelle: 'Statut',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Sous contrat TPE', 'Client fidèle atelier', 'Grossiste IT agréé', 'Client ponctuel'],
    },
    {
      cle: 'observations',
      libelle: 'Configuration IP/Wi-Fi, imprimantes, mots de passe admin (hors clair) & historique',
      type: 'textarea',
    },
  ],
  colonnes: ['code_client', 'nom_complet', 'type_client', 'telephone', 'quartier_zone', 'statut'],
  triDefaut: { colonne: 'nom_complet', sens: 'asc' },
  indicateurs: [
    {
      libelle: 'Clients & Parcs PC (Sous contrat TPE)',
      estMontant: false,
      formule: compteStatut('Sous contrat TPE'),
    },
    { libelle: 'Total clients & parcs pc', estMontant: false, formule: total },
  ],
  documents: [
    {
      id: 'repertoire-clients-it-a4',
      nom: 'Répertoire officiel des clients TPE, parcs informatiques et grossistes IT A4',
      format: 'A4',
      signable: true,
    },
  ],
};

const module5: DefinitionModule = {
  id: 'module5',
  nom: 'Caisse atelier IT, dépannages, achats matériel et bénéfice net',
  nomCourt: 'Caisse & Résultat',
  icone: 'banque',
  table: 'caisse_it',
  objetCentral: 'Opération atelier',
  champs: [
    {
      cle: 'numero_piece',
      libelle: 'N° pièce caisse',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: { type: 'code', prefixe: 'CAI' },
    },
    {
      cle: 'date_operation',
      libelle: 'Date opération',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: { type: 'dateDuJour' },
    },
    {
      cle: 'type_operation',
      libelle: 'Type opération',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Encaissement dépannage & réseau',
        'Vente matériel & accessoires IT',
        'Redevance contrat maintenance TPE',
        'Achat pièces PC, SSD & matériel réseau',
        'Déplacements, transport & data tests',
        'Loyer boutique, électricité & outillage',
      ],
    },
    { cle: 'libelle_operation', libelle: 'Motif & ticket', type: 'texte', obligatoire: true },
    {
      cle: 'mode_paiement',
      libelle: 'Mode paiement',
      type: 'select',
      obligatoire: true,
      court: true,
      options: MODES_PAIEMENT,
    },
    { cle: 'montant_entree', libelle: 'Entrée caisse', type: 'montant', obligatoire: true, court: true },
    { cle: 'montant_sortie', libelle: 'Sortie / Charge', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'statut',
      libelle: 'Validation',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Validé', 'À pointer', 'Justificatif en attente'],
    },
    { cle: 'observations', libelle: 'N° ticket IT, facture grossiste ou reçu', type: 'textarea' },
  ],
  colonnes: [
    'numero_piece',
    'date_operation',
    'type_operation',
    'libelle_operation',
    'montant_entree',
    'montant_sortie',
  ],
  triDefaut: { colonne: 'date_operation', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total entrée caisse', estMontant: true, formule: sommeDe('montant_entree') },
    { libelle: 'Caisse & Résultat (Validé)', estMontant: false, formule: compteStatut('Validé') },
    { libelle: 'Total caisse & résultat', estMontant: false, formule: total },
  ],
  documents: [
    {
      id: 'journal-caisse-it-a4',
      nom: 'Journal de caisse maintenance informatique, achats pièces et bénéfice net A4',
      format: 'A4',
      signable: true,
    },
  ],
};

/** The five modules, in the order shown everywhere. The first is the default module. */
export const MODULES: readonly DefinitionModule[] = [module1, module2, module3, module4, module5];

/** The module with this id, or undefined. */
export function trouverModule(id: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.id === id);
}
