// The complete copy of the data the team server serves to collaborators: the profile, every
// account (hashes and salts included: the server checks sign-ins against them), the invitations,
// every module table without training records, and the tombstones.
import { IDENTIFIANT_APPLICATION, NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/application';
import type { Invitation } from '../../domain/invitation';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { DonneesEquipe } from '../../store/equipe';

export interface Snapshot {
  app_nom: string;
  app_version: string;
  identifiant_paquet: string;
  structure: ProfilStructure;
  comptes: Record<string, unknown>[];
  invitations: Record<string, unknown>[];
  tables: Record<string, Record<string, unknown>[]>;
  tombstones: unknown[];
}

/** Adds `expire_le_ms` from `expire_le` to an invitation that lacks it. */
function avecExpirationMs(i: Record<string, unknown>): Record<string, unknown> {
  if (Number.isFinite(i.expire_le_ms)) return i;
  const ms = typeof i.expire_le === 'string' ? Date.parse(i.expire_le) : NaN;
  return Number.isFinite(ms) ? { ...i, expire_le_ms: ms } : i;
}

export function construireSnapshot(
  donnees: DonneesEquipe,
  profil: ProfilStructure,
  invitationsEnMemoire: readonly Invitation[],
): Snapshot {
  const invitations = (donnees.invitations ?? invitationsEnMemoire).filter(
    (i): i is Record<string, unknown> => !!i && typeof i === 'object',
  );
  return {
    app_nom: NOM_APPLICATION,
    app_version: VERSION_APPLICATION,
    identifiant_paquet: IDENTIFIANT_APPLICATION,
    structure: profil,
    comptes: donnees.comptes,
    invitations: invitations.map(avecExpirationMs),
    tables: donnees.tables,
    tombstones: donnees.tombstones,
  };
}
