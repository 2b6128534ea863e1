// The module screen over a fresh store, as the client-link tests use it.
import { render } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { vi } from 'vitest';
import { appliquerCalculs } from '../../../domain/definition';
import { trouverModule } from '../../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../../domain/profilStructure';
import { permissionsRole } from '../../../domain/roles';
import type { AccesDonnees } from '../../../donnees/acces';
import { FournisseurDonnees } from '../../../donnees/ContexteDonnees';
import { accesLocal } from '../../../donnees/local';
import type { BaseTekvor } from '../../../store/db';
import { enregistrerEnregistrement } from '../../../store/records';
import { stockageMemoire } from '../../../store/stockage';
import { EcranModule } from '../../ecran/EcranModule';
import type { Intention } from '../../ecran/intention';
import { rappelsEcranModule } from '../../ecran/outils-test';

export function monterModule(
  db: BaseTekvor,
  moduleId: string,
  o: { role?: string; intention?: Intention; acces?: AccesDonnees } = {},
) {
  const role = o.role ?? 'proprietaire';
  const rappels = { ...rappelsEcranModule(), ouvrirModule: vi.fn(), surIntentionTraitee: vi.fn() };
  const user = userEvent.setup();
  const acces = o.acces ?? accesLocal(db, { utilisateur: 'proprio', formation: false });
  const vue = render(
    <FournisseurDonnees acces={acces}>
      <EcranModule
        definition={trouverModule(moduleId)!}
        compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role }}
        permissions={permissionsRole(role)}
        devise="FCFA"
        structure={{ ...PROFIL_PAR_DEFAUT, paysCode: 'CG' }}
        formation={false}
        services={{ stockage: stockageMemoire(), maintenant: () => new Date(2026, 11, 1, 10) }}
        intention={o.intention ?? null}
        {...rappels}
      />
    </FournisseurDonnees>,
  );
  return { user, rappels, ...vue };
}

export function creerClient(db: BaseTekvor, nom_complet: string, telephone: string, extra = {}) {
  return enregistrerEnregistrement(
    db,
    'clients_parcs',
    {
      code_client: `CLI-${nom_complet.slice(0, 3).toUpperCase()}`,
      nom_complet,
      telephone,
      quartier_zone: 'Poto-Poto',
      type_client: 'Particulier / Étudiant',
      statut: 'Client ponctuel',
      ...extra,
    },
    'proprio',
  );
}

export function creerTicket(db: BaseTekvor, valeurs: Record<string, unknown>) {
  return enregistrerEnregistrement(
    db,
    'interventions_it',
    appliquerCalculs(trouverModule('module1')!, {
      quantite: 1,
      prix_unitaire: 10000,
      montant_verse: 0,
      statut: 'Diagnostic en cours',
      ...valeurs,
    }),
    'proprio',
  );
}
