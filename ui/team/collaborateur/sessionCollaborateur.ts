// A signed-in collaborator device: the data of the principal's latest copy, every change sent to
// the team server as a mutation, changes queued while the link is down and replayed in order,
// version conflicts handed to the conflict list, and the end of the session (logout, revocation,
// expiry) with its reason. A lost link never loses a change.
import type { ChangementGroupe, ResultatGroupe } from '../../domain/groupe';
import type { Enregistrement } from '../../domain/definition';
import { superposerProfil, type ProfilStructure } from '../../domain/profilStructure';
import { lireCle, ecrireCle, supprimerCle, type Stockage } from '../../store/stockage';
import {
  ajouterALaFile,
  appliquerFile,
  ecrireFile,
  lireFile,
  type Mutation,
  type MutationGroupe,
  type Tables,
} from './fileHorsLigne';
import type { Reponse, ReseauWifi } from './reseau';

export const CLE_JETON = 'tekvor-wifi-secondary-token';

export interface EtatCollaborateur {
  readonly jeton: string | null;
  readonly compte: Record<string, unknown> | null;
  readonly structure: ProfilStructure;
  /** Module tables by name, queued changes laid over them. */
  readonly tables: Tables;
  readonly enLigne: boolean;
  /** Changes waiting for the link. */
  readonly enAttente: number;
}

export interface ConflitWifi {
  readonly table: string;
  readonly id: string;
  readonly local: Record<string, unknown>;
  readonly distant: Record<string, unknown>;
  readonly source: 'wifi';
  /** The action over several records this conflict stopped, when it came from one. */
  readonly groupe?: MutationGroupe;
}

export interface ServicesSession {
  readonly reseau: ReseauWifi;
  /** The tab's session storage: the token. */
  readonly session: Stockage | undefined;
  /** The browser's persistent storage: the offline queue. */
  readonly local: Stockage | undefined;
  readonly maintenant: () => Date;
  readonly nouvelUuid: () => string;
  readonly surConflit: (c: ConflitWifi) => void;
  /** The session ended (401/403, logout): the join screen shows the message. */
  readonly surFin: (message: string) => void;
  readonly surEtat: (e: EtatCollaborateur) => void;
}

export interface DemandeMutation {
  readonly type: 'upsert' | 'delete';
  readonly table: string;
  readonly record?: Record<string, unknown>;
  readonly id?: string;
  /** For an edit: the version the user started from. */
  readonly baseVersion?: number;
}

export interface ResultatMutation {
  readonly ok: boolean;
  readonly record?: Record<string, unknown>;
  readonly horsLigne?: boolean;
  readonly conflit?: boolean;
  readonly message?: string;
}

export const MESSAGE_HORS_LIGNE =
  'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';
export const MESSAGE_CONFLIT = 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.';
export const MESSAGE_CONFLIT_GROUPE =
  "Conflit de version détecté (HTTP 409) : une des fiches de l'action a été modifiée ailleurs. Rien n'a été " +
  'enregistré : choisissez la version à conserver.';
export const MESSAGE_DECONNEXION = "Vous avez été déconnecté de l'équipe.";

const erreurDe = (r: Reponse, defaut: string) =>
  typeof r.corps?.erreur === 'string' && r.corps.erreur !== '' ? r.corps.erreur : defaut;

const estLigne = (l: unknown): l is Record<string, unknown> =>
  !!l && typeof l === 'object' && !Array.isArray(l);

/**
 * The copy with the rows changed since laid over it: each row put in place of the one with its id
 * (or appended), each id gone removed. Tables not named keep their identity.
 */
export function appliquerLignes(tables: Tables, lignes: unknown, supprimes: unknown): Tables {
  const resultat: Tables = { ...tables };
  if (lignes && typeof lignes === 'object') {
    for (const [nom, recues] of Object.entries(lignes)) {
      if (!Array.isArray(recues)) continue;
      const table = [...(resultat[nom] ?? [])];
      const position = new Map(table.map((l, i) => [String(l.id), i]));
      for (const ligne of recues.filter(estLigne)) {
        const i = position.get(String(ligne.id));
        if (i === undefined) {
          position.set(String(ligne.id), table.length);
          table.push(ligne);
        } else table[i] = ligne;
      }
      resultat[nom] = table;
    }
  }
  if (supprimes && typeof supprimes === 'object') {
    for (const [nom, ids] of Object.entries(supprimes)) {
      if (!Array.isArray(ids) || !resultat[nom]) continue;
      const partis = new Set(ids.map(String));
      resultat[nom] = resultat[nom].filter((l) => !partis.has(String(l.id)));
    }
  }
  return resultat;
}

export function creerSessionCollaborateur(s: ServicesSession) {
  /** The tables of the last copy, without the queue. */
  let tablesServeur: Tables = {};
  /** The server's revision of that copy; null until a whole copy is held. */
  let revisionServeur: number | null = null;
  let etat: EtatCollaborateur = {
    jeton: lireCle(s.session, CLE_JETON),
    compte: null,
    structure: superposerProfil(undefined),
    tables: {},
    enLigne: true,
    enAttente: lireFile(s.local).length,
  };

  function changer(partiel: Partial<EtatCollaborateur>) {
    const file = lireFile(s.local);
    etat = { ...etat, ...partiel, tables: appliquerFile(tablesServeur, file), enAttente: file.length };
    s.surEtat(etat);
  }

  function terminer(message: string) {
    supprimerCle(s.session, CLE_JETON);
    tablesServeur = {};
    revisionServeur = null;
    changer({ jeton: null, compte: null });
    s.surFin(message);
  }

  /** Starts a session from a sign-in answer. */
  function ouvrir(jeton: string, compte: Record<string, unknown>, structure: unknown) {
    ecrireCle(s.session, CLE_JETON, jeton);
    changer({ jeton, compte, structure: superposerProfil(structure), enLigne: true });
  }

  async function rafraichir(): Promise<void> {
    const jeton = etat.jeton;
    if (!jeton) return;
    // The revision held goes with the request: the server then sends only what changed.
    const r = await s.reseau.snapshot(jeton, revisionServeur ?? undefined);
    if (r.statut === 401 || r.statut === 403) {
      terminer(erreurDe(r, 'Session expirée ou révoquée par le Propriétaire.'));
      return;
    }
    if (r.statut === null || r.corps?.ok !== true) {
      changer({ enLigne: false });
      return;
    }
    const corps = r.corps;
    const revision = Number.isInteger(corps.revision) ? (corps.revision as number) : null;
    const compte = corps.compte && typeof corps.compte === 'object' ? corps.compte : etat.compte;
    if (corps.inchange === true && revisionServeur !== null && revision === revisionServeur) {
      // Nothing changed: the screens have nothing to read again.
      if (!etat.enLigne || JSON.stringify(compte) !== JSON.stringify(etat.compte))
        changer({ enLigne: true, compte: compte as Record<string, unknown> });
      return;
    }
    if (corps.depuis !== undefined && corps.depuis === revisionServeur && revision !== null) {
      tablesServeur = appliquerLignes(tablesServeur, corps.lignes, corps.supprimes);
    } else {
      const tables: Tables = {};
      const recues = corps.tables;
      if (recues && typeof recues === 'object') {
        for (const [nom, lignes] of Object.entries(recues)) {
          if (Array.isArray(lignes)) tables[nom] = lignes.filter((l) => l && typeof l === 'object');
        }
      }
      tablesServeur = tables;
    }
    revisionServeur = revision;
    changer({
      enLigne: true,
      structure: superposerProfil(corps.structure),
      compte: compte as Record<string, unknown>,
    });
  }

  /** Tries a token kept in the tab: true when the session resumes. */
  async function reprendre(): Promise<{ ok: boolean; message?: string }> {
    const jeton = etat.jeton;
    if (!jeton) return { ok: false };
    const r = await s.reseau.snapshot(jeton);
    if (r.corps?.ok === true && r.corps.compte && typeof r.corps.compte === 'object') {
      ouvrir(jeton, r.corps.compte as Record<string, unknown>, r.corps.structure);
      await rafraichir();
      return { ok: true };
    }
    supprimerCle(s.session, CLE_JETON);
    etat = { ...etat, jeton: null };
    const message = r.statut === null ? 'Réseau Wi-Fi temporairement inaccessible.' : erreurDe(r, '');
    return { ok: false, message: message || undefined };
  }

  function construire(d: DemandeMutation): Mutation {
    const op =
      d.type === 'upsert' && typeof d.record?.op_uuid === 'string' ? d.record.op_uuid : s.nouvelUuid();
    const m: Mutation = { op_uuid: op, type: d.type, table: d.table, cree_le: s.maintenant().toISOString() };
    if (d.type === 'upsert') m.record = d.record;
    else m.id = d.id;
    if (d.baseVersion !== undefined) m.base_version = d.baseVersion;
    return m;
  }

  async function envoyerMutation(d: DemandeMutation, force = false): Promise<ResultatMutation> {
    const jeton = etat.jeton;
    if (!jeton) return { ok: false, message: 'Session Wi-Fi non active.' };
    const mutation = construire(d);
    const r = await s.reseau.muter(jeton, { ...mutation, force });
    if (r.statut === 401) {
      terminer(erreurDe(r, 'Session révoquée ou expirée.'));
      return { ok: false, message: erreurDe(r, 'Session révoquée ou expirée.') };
    }
    if (r.statut === 403) return { ok: false, message: erreurDe(r, 'Action refusée pour votre rôle.') };
    if (r.statut === 409) {
      const courant = r.corps?.current;
      if (d.type === 'upsert' && courant && typeof courant === 'object' && mutation.record) {
        s.surConflit({
          table: d.table,
          id: String(mutation.record.id ?? ''),
          local: mutation.record,
          distant: courant as Record<string, unknown>,
          source: 'wifi',
        });
        return { ok: false, conflit: true, message: MESSAGE_CONFLIT };
      }
      return { ok: false, message: erreurDe(r, 'Conflit de version.') };
    }
    if (r.statut === null || r.corps === null) {
      ajouterALaFile(s.local, mutation);
      changer({ enLigne: false });
      return { ok: true, horsLigne: true, message: MESSAGE_HORS_LIGNE };
    }
    if (r.corps.ok === true) {
      await rafraichir();
      const record = r.corps.record && typeof r.corps.record === 'object' ? r.corps.record : mutation.record;
      return { ok: true, record: record as Record<string, unknown> | undefined };
    }
    return { ok: false, message: erreurDe(r, "Action refusée par l'appareil maître.") };
  }

  function construireGroupe(changements: readonly ChangementGroupe[]): MutationGroupe {
    return {
      op_uuid: s.nouvelUuid(),
      type: 'groupe',
      mutations: changements.map((c) =>
        construire(
          c.type === 'upsert'
            ? { type: 'upsert', table: c.table, record: { ...c.record }, baseVersion: c.versionBase }
            : { type: 'delete', table: c.table, id: c.id },
        ),
      ),
      cree_le: s.maintenant().toISOString(),
    };
  }

  /** A 409 on a group: the record it names goes to the conflict list, with the group. */
  function signalerConflitGroupe(groupe: MutationGroupe, r: Reponse): ResultatGroupe {
    const table = typeof r.corps?.table === 'string' ? r.corps.table : '';
    const id = typeof r.corps?.id === 'string' ? r.corps.id : '';
    const courant = r.corps?.current;
    const local = [...groupe.mutations]
      .reverse()
      .find((m) => m.type === 'upsert' && m.table === table && String(m.record?.id ?? '') === id);
    if (local?.record && courant && typeof courant === 'object') {
      s.surConflit({
        table,
        id,
        local: local.record,
        distant: courant as Record<string, unknown>,
        source: 'wifi',
        groupe,
      });
    }
    return { ok: false, message: MESSAGE_CONFLIT_GROUPE, conflit: { table, id } };
  }

  /**
   * Sends one action over several records (envelopes already prepared) as one grouped mutation:
   * the server makes all of it or none. Without a link it is queued as one entry and replayed
   * once; a version conflict names the record at fault and offers the group for resolution.
   */
  async function envoyerGroupe(
    changements: readonly ChangementGroupe[],
    force = false,
  ): Promise<ResultatGroupe> {
    const jeton = etat.jeton;
    if (!jeton) return { ok: false, message: 'Session Wi-Fi non active.' };
    const groupe = construireGroupe(changements);
    const r = await s.reseau.muter(jeton, { ...groupe, force });
    if (r.statut === 401) {
      terminer(erreurDe(r, 'Session révoquée ou expirée.'));
      return { ok: false, message: erreurDe(r, 'Session révoquée ou expirée.') };
    }
    if (r.statut === 403) return { ok: false, message: erreurDe(r, 'Action refusée pour votre rôle.') };
    if (r.statut === 409) return signalerConflitGroupe(groupe, r);
    const prepares = groupe.mutations.map((m) => (m.type === 'upsert' ? (m.record as Enregistrement) : null));
    if (r.statut === null || r.corps === null) {
      ajouterALaFile(s.local, groupe);
      changer({ enLigne: false });
      return { ok: true, records: prepares, horsLigne: true, message: MESSAGE_HORS_LIGNE };
    }
    if (r.corps.ok === true) {
      await rafraichir();
      const recus = Array.isArray(r.corps.records) ? r.corps.records : [];
      const records = prepares.map((p, i) => {
        const recu: unknown = recus[i];
        return p && recu && typeof recu === 'object' ? (recu as Enregistrement) : p;
      });
      return { ok: true, records };
    }
    return { ok: false, message: erreurDe(r, "Action refusée par l'appareil maître.") };
  }

  async function rejouer(): Promise<void> {
    const jeton = etat.jeton;
    const file = lireFile(s.local);
    if (!jeton || file.length === 0) return;
    let reste = [...file];
    let lienPerdu = false;
    for (const m of file) {
      const r = await s.reseau.muter(jeton, { ...m, force: false });
      if (r.statut === 401) {
        // The queue stays whole for whoever signs in next on this browser.
        terminer(erreurDe(r, 'Session expirée ou révoquée par le Propriétaire.'));
        return;
      }
      if (r.statut === null) {
        lienPerdu = true;
        break;
      }
      if (r.statut === 409 && m.type === 'groupe') signalerConflitGroupe(m, r);
      else if (
        r.statut === 409 &&
        m.type === 'upsert' &&
        m.record &&
        r.corps?.current &&
        typeof r.corps.current === 'object'
      ) {
        s.surConflit({
          table: m.table,
          id: String(m.record.id ?? ''),
          local: m.record,
          distant: r.corps.current as Record<string, unknown>,
          source: 'wifi',
        });
      }
      reste = reste.slice(1);
      ecrireFile(s.local, reste);
    }
    ecrireFile(s.local, reste);
    if (lienPerdu) changer({ enLigne: false });
    else await rafraichir();
  }

  /** The banner's "Synchroniser" and the 4-second beat: replay when changes wait, else refresh. */
  function synchroniser(): Promise<void> {
    return lireFile(s.local).length > 0 ? rejouer() : rafraichir();
  }

  async function deconnecter(message = MESSAGE_DECONNEXION): Promise<void> {
    const jeton = etat.jeton;
    if (jeton) await s.reseau.deconnexion(jeton);
    terminer(message);
  }

  return {
    etat: () => etat,
    ouvrir,
    reprendre,
    rafraichir,
    envoyerMutation,
    envoyerGroupe,
    rejouer,
    synchroniser,
    deconnecter,
  };
}

export type SessionCollaborateur = ReturnType<typeof creerSessionCollaborateur>;
