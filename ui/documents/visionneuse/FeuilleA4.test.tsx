// @vitest-environment jsdom
// The viewer's last sheet of a ticket: the client's signature beside the workshop's block when the
// ticket is signed, and the block alone, as before, when it is not.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { reglagesParDefaut } from '../alignement';
import { assemblerFiche } from '../assemblage';
import { FeuilleA4 } from './FeuilleA4';
import { paginer } from './pagination';

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==';
const TICKETS = trouverModule('module1')!;

function derniereFeuille(valeurs: Record<string, unknown>) {
  const desc = assemblerFiche(
    {
      definition: TICKETS,
      structure: { ...PROFIL_PAR_DEFAUT },
      alignement: reglagesParDefaut(),
      aujourdHui: '14/12/2026',
    },
    appliquerCalculs(TICKETS, { id: 'T-1', numero_ticket: 'INT-7', nom_client: 'Hôtel Olympic', ...valeurs }),
    'Ticket IT',
    'portrait',
  );
  const feuilles = paginer(desc);
  render(<FeuilleA4 description={desc} feuille={feuilles[feuilles.length - 1]} type="fiche" />);
}

afterEach(() => cleanup());

describe('the viewer’s signature block on a ticket', () => {
  it('shows the client’s signature when the ticket is signed', () => {
    derniereFeuille({ signature_client: PNG });
    expect(screen.getByRole('img', { name: 'Signature du client' }).getAttribute('src')).toBe(PNG);
    expect(screen.getByText('Signature et cachet')).toBeTruthy();
  });

  it.each([{}, { signature_client: '' }])('shows the workshop’s block alone for %j', (valeurs) => {
    derniereFeuille(valeurs);
    expect(screen.queryByText('Signature du client')).toBeNull();
    expect(document.querySelector('.feuille-signatures')).toBeNull();
    expect(screen.getByText('Signature et cachet')).toBeTruthy();
  });
});
