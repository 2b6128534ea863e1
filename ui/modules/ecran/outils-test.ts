// What the module screen's tests give it around the records: the root's notifications, each one
// a spy.
import { vi } from 'vitest';

export const rappelsEcranModule = () => ({
  surSale: vi.fn(),
  surSousVue: vi.fn(),
  surDonneesModifiees: vi.fn(),
  surDemarrerFormation: vi.fn(),
  enregistrerRetour: vi.fn(),
  surAvis: vi.fn(),
});
