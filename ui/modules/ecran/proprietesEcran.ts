// What the root hands to the module screen and what the module screen tells the root back.
import type { CompteConnecte } from '../../domain/compte';
import type { Permissions } from '../../domain/roles';
import type { DefinitionModule } from '../../domain/definition';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import type { Intention, OuvrirModule } from './intention';

/** The module screen's three sub-views. */
export type SousVue = 'liste' | 'fiche' | 'formulaire';

export interface ProprietesEcranModule {
  definition: DefinitionModule;
  compte: CompteConnecte;
  permissions: Permissions;
  devise: string;
  /** The company profile printed on the documents and in the WhatsApp summary. */
  structure: ProfilStructure;
  formation: boolean;
  /** The form has unsaved input (true) or not any more (false). */
  surSale: (sale: boolean) => void;
  /** `liste`, `fiche` or `formulaire`. */
  surSousVue: (sousVue: string) => void;
  surDemarrerFormation: () => void;
  surDonneesModifiees: () => void;
  /**
   * The root's notice, shown whatever screen is open: the result of work that ends after the user
   * left this screen (a CSV import).
   */
  surAvis?: (message: string) => void;
  /**
   * The module screen registers its own back handling: it returns true when it handled the
   * back itself (left a record view or a form). Null unregisters it.
   */
  enregistrerRetour: (gestionnaire: (() => boolean) | null) => void;
  /** What to show on arrival instead of the list; null (or absent) for the list. */
  intention?: Intention | null;
  /** The intention was carried out (or found impossible): the root forgets it. */
  surIntentionTraitee?: () => void;
  /** Opens another module (or this one), on its list or on an intention. */
  ouvrirModule?: OuvrirModule;
  /** The owner's store, where the till closes are kept; absent on a phone, which does not close the till. */
  baseCloture?: BaseTekvor;
}
