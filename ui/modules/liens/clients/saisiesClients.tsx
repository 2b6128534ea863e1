// The inputs the client links put into a module's form: the ticket's "Client / TPE" proposes the
// clients of module 4. Other modules keep their plain inputs.
import type { RenduSaisie } from '../../formulaire/Formulaire';
import { SaisieClient } from './SaisieClient';

export function saisiesClients(moduleId: string, indicatif: string): Readonly<Record<string, RenduSaisie>> {
  if (moduleId !== 'module1') return {};
  return { nom_client: (p) => <SaisieClient {...p} indicatif={indicatif} /> };
}
