// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DialogueSuppression } from './DialogueSuppression';

afterEach(cleanup);

describe('the delete confirmation', () => {
  it('keeps Tab inside, off the buttons behind it', async () => {
    const u = userEvent.setup();
    const annuler = vi.fn();
    render(
      <>
        <button type="button">Supprimer (2)</button>
        <DialogueSuppression texte="2 éléments" onAnnuler={annuler} onConfirmer={() => undefined} />
        <button type="button">Exporter PDF sélection</button>
      </>,
    );
    const dialogue = screen.getByRole('dialog', { name: 'Confirmer la suppression' });
    for (const touche of [{}, {}, {}, { shift: true }, { shift: true }, { shift: true }]) {
      await u.tab(touche);
      expect(dialogue.contains(document.activeElement)).toBe(true);
    }
  });

  it('closes on Escape, as "Annuler" does, and deletes nothing', async () => {
    const u = userEvent.setup();
    const annuler = vi.fn();
    const confirmer = vi.fn();
    render(<DialogueSuppression texte="cette fiche (Ticket)" onAnnuler={annuler} onConfirmer={confirmer} />);
    expect(screen.getByRole('dialog').textContent).toContain(
      'Voulez-vous supprimer définitivement cette fiche (Ticket) ?',
    );
    await u.keyboard('{Escape}');
    expect(annuler).toHaveBeenCalledTimes(1);
    expect(confirmer).not.toHaveBeenCalled();
  });
});
