// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SelecteurOrientation } from './SelecteurOrientation';

afterEach(cleanup);

describe('orientation selector', () => {
  it.each([
    ['liste', false, 'Orientation :PortraitPaysage(Recommandé : Paysage)'],
    ['fiche', false, 'Orientation :PortraitPaysage(Recommandé : Portrait)'],
    ['liste', true, 'Orientation :PortraitPaysage'],
  ] as const)('for %s (compact: %s) reads %j', (type, compact, texte) => {
    render(
      <SelecteurOrientation type={type} valeur="portrait" onChange={() => undefined} compact={compact} />,
    );
    const groupe = screen.getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' });
    expect(groupe.textContent).toBe(texte);
    expect(screen.getByRole('radio', { checked: true }).textContent).toBe('Portrait');
  });

  it('moves the choice with the arrow keys and with a click', () => {
    const onChange = vi.fn();
    render(<SelecteurOrientation type="vierge" valeur="landscape" onChange={onChange} />);
    fireEvent.keyDown(screen.getByRole('radio', { name: 'Paysage' }), { key: 'ArrowRight' });
    fireEvent.keyDown(screen.getByRole('radio', { name: 'Paysage' }), { key: 'ArrowLeft' });
    fireEvent.click(screen.getByRole('radio', { name: 'Paysage' }));
    expect(onChange.mock.calls).toEqual([['portrait'], ['portrait'], ['landscape']]);
  });
});
