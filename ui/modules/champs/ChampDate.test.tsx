// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ChampDate, type ProprietesChampDate } from './ChampDate';
import { calendrierEstOuvert, fermerCalendrierOuvert } from './calendrierOuvert';

afterEach(cleanup);

const MOIS = 'Le mois doit être compris entre 01 et 12.';
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';

// 14 December 2026, 10:00 local time.
const horlogeFixe = () => new Date(2026, 11, 14, 10, 0, 0);

type Options = Partial<Omit<ProprietesChampDate, 'valeur' | 'onChange'>> & { valeur?: string };

function Formulaire({ valeur: initiale = '', ...options }: Options & { surChangement: (v: string) => void }) {
  const [valeur, setValeur] = useState(initiale);
  const { surChangement, ...reste } = options;
  return (
    <ChampDate
      libelle="Date dépôt / inter."
      cle="date_depot"
      obligatoire
      horloge={horlogeFixe}
      {...reste}
      valeur={valeur}
      onChange={(v) => {
        setValeur(v);
        surChangement(v);
      }}
    />
  );
}

function monter(options: Options = {}) {
  const surChangement = vi.fn();
  const user = userEvent.setup();
  render(<Formulaire surChangement={surChangement} {...options} />);
  const saisie = screen.getByRole('textbox', { name: 'Date dépôt / inter. *' }) as HTMLInputElement;
  return { user, saisie, surChangement };
}

function message() {
  return document.querySelector('.champ-message')?.textContent ?? null;
}

async function ouvrirCalendrier(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole('button', { name: 'Ouvrir le calendrier pour Date dépôt / inter.' }));
  return screen.getByRole('dialog', { name: 'Calendrier Date dépôt / inter.' });
}

describe('typing into the date field', () => {
  it('shows 31/13 and the month message as soon as 3, 1, 1, 3 are typed', async () => {
    const { user, saisie, surChangement } = monter();
    await user.type(saisie, '3113');
    expect(saisie.value).toBe('31/13');
    expect(surChangement).toHaveBeenLastCalledWith('31/13');
    expect(message()).toBe(MOIS);
    expect(saisie.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(saisie.getAttribute('aria-describedby')!)?.textContent).toBe(MOIS);
  });

  it('reports an impossible day at the second digit, not before', async () => {
    const { user, saisie } = monter();
    await user.type(saisie, '3');
    expect(message()).toBeNull();
    await user.type(saisie, '2');
    expect(saisie.value).toBe('32');
    expect(message()).toBe(JOUR);
  });

  it('turns a pasted ISO date into 20/11/2026', async () => {
    const { user, saisie, surChangement } = monter();
    await user.click(saisie);
    await user.paste('2026-11-20');
    expect(saisie.value).toBe('20/11/2026');
    expect(surChangement).toHaveBeenLastCalledWith('20/11/2026');
    expect(message()).toBeNull();
    expect(saisie.hasAttribute('aria-invalid')).toBe(false);
  });

  it('rebuilds the slashes, so deleting one deletes nothing', async () => {
    const { user, saisie, surChangement } = monter({ valeur: '20/11/2026' });
    await user.type(saisie, '{Backspace}', { initialSelectionStart: 6, initialSelectionEnd: 6 });
    expect(surChangement).toHaveBeenLastCalledWith('20/11/2026');
    expect(saisie.value).toBe('20/11/2026');
  });

  it('checks the whole date once ten characters are typed', async () => {
    const { user, saisie } = monter();
    await user.type(saisie, '31042026');
    expect(saisie.value).toBe('31/04/2026');
    expect(message()).toBe("La date 31/04/2026 n'existe pas dans le calendrier.");
    await user.clear(saisie);
    await user.type(saisie, '30042026');
    expect(message()).toBeNull();
  });

  it.each([
    [true, '', OBLIGATOIRE],
    [false, '', null],
    [false, '2011', FORMAT],
    [true, '20112026', null],
  ])('on leaving (required %s, typed %j) shows %j', async (obligatoire, frappe, attendu) => {
    const user = userEvent.setup();
    render(<Formulaire surChangement={vi.fn()} obligatoire={obligatoire} />);
    const saisie = screen.getByRole('textbox');
    await user.click(saisie);
    if (frappe) await user.type(saisie, frappe);
    await user.tab();
    expect(message()).toBe(attendu);
  });

  it("shows the form's message until the field has one of its own", async () => {
    const { user, saisie } = monter({ erreur: 'Le champ « Date dépôt / inter. » est obligatoire.' });
    expect(message()).toBe('Le champ « Date dépôt / inter. » est obligatoire.');
    expect(saisie.getAttribute('aria-invalid')).toBe('true');
    await user.type(saisie, '32');
    expect(message()).toBe(JOUR);
  });

  it('labels the field with its short label, required mark and tooltip', () => {
    render(
      <ChampDate
        libelle="Date prévue de livraison (client)"
        cle="date_livraison"
        valeur=""
        onChange={vi.fn()}
      />,
    );
    const saisie = screen.getByRole('textbox', { name: 'Date livraison' });
    expect(saisie.getAttribute('placeholder')).toBe('JJ/MM/AAAA');
    expect(saisie.getAttribute('maxlength')).toBe('10');
    expect(saisie.getAttribute('inputmode')).toBe('numeric');
    expect(screen.getByText('Date livraison').getAttribute('title')).toBe(
      'Date prévue de livraison (client) — Client',
    );
  });
});

describe('selecting a part of the date', () => {
  it.each([
    [1, 0, 2],
    [4, 3, 5],
    [8, 6, 10],
  ])('a double click with the caret at %i selects %i–%i', (curseur, debut, fin) => {
    const { saisie } = monter({ valeur: '20/11/2026' });
    saisie.setSelectionRange(curseur, curseur);
    fireEvent.doubleClick(saisie);
    expect([saisie.selectionStart, saisie.selectionEnd]).toEqual([debut, fin]);
  });

  it('selects on two touch ends less than 320 ms apart, not slower ones', () => {
    let maintenant = 1_000_000;
    const surChangement = vi.fn();
    render(
      <Formulaire surChangement={surChangement} valeur="20/11/2026" horloge={() => new Date(maintenant)} />,
    );
    const saisie = screen.getByRole('textbox') as HTMLInputElement;

    saisie.setSelectionRange(7, 7);
    fireEvent.touchEnd(saisie);
    maintenant += 400;
    fireEvent.touchEnd(saisie);
    expect([saisie.selectionStart, saisie.selectionEnd]).toEqual([7, 7]);

    maintenant += 319;
    fireEvent.touchEnd(saisie);
    expect([saisie.selectionStart, saisie.selectionEnd]).toEqual([6, 10]);
  });
});

describe('the calendar popover', () => {
  it("opens on the field's month, marks its day, and picking a day sets the date and closes", async () => {
    const { user, saisie, surChangement } = monter({ valeur: '20/11/2024' });
    const dialogue = await ouvrirCalendrier(user);
    expect((screen.getByRole('combobox', { name: 'Mois' }) as HTMLSelectElement).value).toBe('11');
    expect((screen.getByRole('combobox', { name: 'Année' }) as HTMLSelectElement).value).toBe('2024');
    // 1 November 2024 is a Friday: four blank cells after the Monday-first header.
    expect(dialogue.querySelectorAll('.calendrier-date-vide')).toHaveLength(4);
    expect(screen.getByRole('button', { name: '20' }).getAttribute('aria-current')).toBe('date');

    await user.click(screen.getByRole('button', { name: '5' }));
    expect(surChangement).toHaveBeenLastCalledWith('05/11/2024');
    expect(saisie.value).toBe('05/11/2024');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(message()).toBeNull();
  });

  it('opens on the current month when the date is not valid, and the choices move the grid', async () => {
    const { user, surChangement } = monter({ valeur: '31/02/2026' });
    await ouvrirCalendrier(user);
    expect((screen.getByRole('combobox', { name: 'Mois' }) as HTMLSelectElement).value).toBe('12');
    expect((screen.getByRole('combobox', { name: 'Année' }) as HTMLSelectElement).value).toBe('2026');
    expect(screen.getAllByRole('option', { name: /^\d{4}$/ })).toHaveLength(131);
    expect(screen.getAllByText(/^(Lu|Ma|Me|Je|Ve|Sa|Di)$/).map((e) => e.textContent)).toEqual([
      'Lu',
      'Ma',
      'Me',
      'Je',
      'Ve',
      'Sa',
      'Di',
    ]);

    await user.selectOptions(screen.getByRole('combobox', { name: 'Mois' }), 'Février');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Année' }), '2024');
    expect(screen.getByRole('button', { name: '29' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: '30' })).toBeNull();
    await user.click(screen.getByRole('button', { name: '29' }));
    expect(surChangement).toHaveBeenLastCalledWith('29/02/2024');
  });

  it('steps ten years at a time and stops at 1920 and 2050', async () => {
    const { user } = monter({ valeur: '01/06/1935' });
    await ouvrirCalendrier(user);
    const annee = screen.getByRole('combobox', { name: 'Année' });
    const reculer = screen.getByRole('button', { name: '-10a' });
    const avancer = screen.getByRole('button', { name: '+10a' });
    expect(reculer.getAttribute('title')).toBe('Reculer de 10 ans');
    expect(avancer.getAttribute('title')).toBe('Avancer de 10 ans');

    await user.click(reculer);
    expect((annee as HTMLSelectElement).value).toBe('1925');
    await user.click(reculer);
    expect((annee as HTMLSelectElement).value).toBe('1920');
    await user.selectOptions(annee, '2045');
    await user.click(avancer);
    expect((annee as HTMLSelectElement).value).toBe('2050');
    await user.click(avancer);
    expect((annee as HTMLSelectElement).value).toBe('2050');
    expect((screen.getByRole('combobox', { name: 'Mois' }) as HTMLSelectElement).value).toBe('6');
  });

  it('sets today\'s date with "Aujourd\'hui", clears the message and closes', async () => {
    const { user, saisie, surChangement } = monter();
    await user.click(saisie);
    await user.tab();
    expect(message()).toBe(OBLIGATOIRE);
    await ouvrirCalendrier(user);
    await user.click(screen.getByRole('button', { name: "Aujourd'hui" }));
    expect(surChangement).toHaveBeenLastCalledWith('14/12/2026');
    expect(saisie.value).toBe('14/12/2026');
    expect(message()).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('closes with "Fermer" and toggles with its button, leaving the value alone', async () => {
    const { user, surChangement } = monter({ valeur: '20/11/2026' });
    await ouvrirCalendrier(user);
    await user.click(screen.getByRole('button', { name: 'Fermer' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await ouvrirCalendrier(user);
    await user.click(screen.getByRole('button', { name: 'Ouvrir le calendrier pour Date dépôt / inter.' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(surChangement).not.toHaveBeenCalled();
  });

  it('closes on Escape without letting the key go further', async () => {
    const { user } = monter();
    const ailleurs = vi.fn();
    window.addEventListener('keydown', ailleurs);
    try {
      await ouvrirCalendrier(user);
      await user.keyboard('{Escape}');
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(ailleurs).not.toHaveBeenCalled();
      await user.keyboard('{Escape}');
      expect(ailleurs).toHaveBeenCalledTimes(1);
    } finally {
      window.removeEventListener('keydown', ailleurs);
    }
  });

  it('closes on a press outside the field, not on one inside it', async () => {
    const user = userEvent.setup();
    render(
      <>
        <Formulaire surChangement={vi.fn()} />
        <button type="button">Ailleurs</button>
      </>,
    );
    await ouvrirCalendrier(user);
    await user.click(screen.getByRole('combobox', { name: 'Mois' }));
    await user.click(screen.getByRole('textbox'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Ailleurs' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('can be closed by the global back through the registry', async () => {
    const { user } = monter();
    expect(fermerCalendrierOuvert()).toBe(false);
    await ouvrirCalendrier(user);
    expect(calendrierEstOuvert()).toBe(true);
    let ferme = false;
    act(() => {
      ferme = fermerCalendrierOuvert();
    });
    expect(ferme).toBe(true);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(calendrierEstOuvert()).toBe(false);
  });
});

describe('the system date picker', () => {
  function champSysteme() {
    return document.querySelector('input[type="date"]') as HTMLInputElement & { showPicker?: () => void };
  }

  it('carries the ISO form of a valid date only, and is not focusable', () => {
    monter({ valeur: '20/11/2026' });
    expect(champSysteme().value).toBe('2026-11-20');
    expect(champSysteme().getAttribute('tabindex')).toBe('-1');
    cleanup();
    monter({ valeur: '31/02/2026' });
    expect(champSysteme().value).toBe('');
  });

  it('hands a picked date to the form as JJ/MM/AAAA and closes the popover', async () => {
    const { user, saisie, surChangement } = monter();
    await ouvrirCalendrier(user);
    fireEvent.change(champSysteme(), { target: { value: '2026-03-09' } });
    expect(surChangement).toHaveBeenLastCalledWith('09/03/2026');
    expect(saisie.value).toBe('09/03/2026');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('is opened by "Système" through its picker call, or by a click where there is none', async () => {
    const { user } = monter();
    await ouvrirCalendrier(user);
    const systeme = screen.getByRole('button', { name: 'Système' });
    expect(systeme.getAttribute('title')).toBe('Sélecteur système');

    const showPicker = vi.fn();
    champSysteme().showPicker = showPicker;
    const clic = vi.fn();
    champSysteme().addEventListener('click', clic);
    await user.click(systeme);
    expect(showPicker).toHaveBeenCalledTimes(1);
    expect(clic).not.toHaveBeenCalled();

    champSysteme().showPicker = () => {
      throw new DOMException('refusé', 'NotAllowedError');
    };
    await user.click(systeme);
    expect(clic).toHaveBeenCalledTimes(1);
  });
});
