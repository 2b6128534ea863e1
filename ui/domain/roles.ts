// Roles and what each may do. Any unknown role reads as the most restricted one.

export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Permissions {
  readonly peutEcrire: boolean;
  readonly peutSupprimer: boolean;
  readonly peutGererEquipe: boolean;
  readonly peutGererParametres: boolean;
  readonly peutVoirAudit: boolean;
}

const PERMISSIONS: Record<Role, Permissions> = {
  proprietaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: true,
    peutGererParametres: true,
    peutVoirAudit: true,
  },
  gestionnaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: true,
  },
  operateur: {
    peutEcrire: true,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
  lecteur: {
    peutEcrire: false,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
};

const LIBELLES: Record<Role, string> = {
  proprietaire: 'Propriétaire',
  gestionnaire: 'Gestionnaire',
  operateur: 'Opérateur',
  lecteur: 'Lecteur',
};

function roleConnu(role: unknown): Role {
  return role === 'proprietaire' || role === 'gestionnaire' || role === 'operateur' ? role : 'lecteur';
}

export function permissionsRole(role: unknown): Permissions {
  return PERMISSIONS[roleConnu(role)];
}

export function libelleRole(role: unknown): string {
  return LIBELLES[roleConnu(role)];
}

/** Choices offered when the owner creates a collaborator; the owner's role is never offered. */
export const ROLES_COLLABORATEUR: ReadonlyArray<{ role: Role; libelle: string }> = [
  { role: 'gestionnaire', libelle: 'Gestionnaire (écriture + suppression + audit)' },
  { role: 'operateur', libelle: 'Opérateur (saisie, sans suppression)' },
  { role: 'lecteur', libelle: 'Lecteur (consultation seule)' },
];

export const ROLE_COLLABORATEUR_INITIAL: Role = 'operateur';
