// The host commands the interface may call, with their argument and result types. This table
// is the one place where command names are spelled; the host registers exactly these.

export interface CommandesHote {
  enregistrer_fichier_local: {
    args: { dossierApp: string; nomFichier: string; contenuBase64: string; ouvrirApres: boolean };
    /** Full path of the written file. */
    resultat: string;
  };
  ouvrir_url_externe: { args: { url: string }; resultat: null };
  demarrer_serveur_wifi: { args: { port: number; snapshotJson: string }; resultat: string };
  arreter_serveur_wifi: { args: Record<string, never>; resultat: null };
  etat_serveur_wifi: { args: Record<string, never>; resultat: string };
  maj_snapshot_wifi: { args: { snapshotJson: string }; resultat: string };
  /** Only the rows changed since the previous copy; refused while the server holds no complete one. */
  maj_lignes_snapshot_wifi: { args: { lignesJson: string }; resultat: string };
  /**
   * With `confirme` (what the previous pull stored), the server keeps what it hands over until a
   * later pull names it, and hands it again meanwhile; the result then carries `comptes_marque` and
   * `invitations_marque` with the changed lists.
   */
  tirer_mutations_wifi: {
    args: {
      confirme?: { op_uuids: readonly string[]; comptes_marque?: number; invitations_marque?: number };
    };
    resultat: string;
  };
  /**
   * Answers `{"nouveautes": n}` as soon as the server has queued something for the principal since
   * it saw the count `vu`, or when `attente_ms` (at most 30 000) has passed.
   */
  attendre_mutations_wifi: { args: { vu?: number; attente_ms?: number }; resultat: string };
  revoquer_session_wifi: { args: { token: string }; resultat: null };
  /** `dossier` '' is the default folder (created when missing); a typed one must exist. Full path. */
  dossier_sauvegardes: { args: { dossier: string }; resultat: string };
  /** One piece of a backup file; the file is written, whole and at once, with the last piece. */
  ecrire_sauvegarde: {
    args: { dossier: string; nomFichier: string; morceau: string; premier: boolean; dernier: boolean };
    /** Full path of the written file with the last piece, null before. */
    resultat: string | null;
  };
  /** The backup files of the folder, oldest first. */
  lister_sauvegardes: {
    args: { dossier: string };
    resultat: { chemin: string; fichiers: { nom: string; octets: number; modifie_ms: number }[] };
  };
  supprimer_sauvegarde: { args: { dossier: string; nomFichier: string }; resultat: null };
  /** The page has finished what it had to do before the window closes. */
  fermeture_prete: { args: Record<string, never>; resultat: null };
}

export type NomCommande = keyof CommandesHote;
