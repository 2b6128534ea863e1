// Small page actions for the desktop suites, run inside the real window through WebDriver: find
// and press a button by its name, type into a labelled field, read the page's text, wait for a
// text, and let the window paint before a screenshot.

const TROUVER_BOUTON = `const b = [...document.querySelectorAll('button')].find((x) => (x.getAttribute('aria-label') ?? x.textContent.trim()) === arguments[0]);`;

/** Presses the button with this accessible name; false when there is none. */
export const cliquer = (s, nom) =>
  s.exec(`${TROUVER_BOUTON} if (!b) return false; b.click(); return true;`, [nom]);

export const texte = (s) => s.exec('return document.body.innerText');

// React listens to input events; set the value through the native setter so it sees the change.
export const saisir = (s, libelle, valeur) =>
  s.exec(
    `const l = [...document.querySelectorAll('label')].find((x) => x.textContent.trim() === arguments[0]);
     const champ = l && (l.control ?? document.getElementById(l.htmlFor));
     if (!champ) return false;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, arguments[1]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    [libelle, valeur],
  );

// WebKit hands WebDriver the last painted frame: let two frames pass before a screenshot.
export const apresRendu = (s) =>
  s.execAsync(
    'const fini = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => fini(true)));',
  );

export const attendreTexte = (s, morceau) =>
  s.attendre(async () => (await texte(s)).includes(morceau), { delai: 30_000, quoi: morceau });

/** Picks the option of value `valeur` in the select whose label starts with `libelle`. */
export const choisir = (s, libelle, valeur) =>
  s.exec(
    `const l = [...document.querySelectorAll('label')].find((x) => x.textContent.trim().startsWith(arguments[0]));
     const champ = l && (l.control ?? l.querySelector('select'));
     if (!champ) return false;
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(champ, arguments[1]);
     champ.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [libelle, valeur],
  );

/** Types over the input or text area whose label starts with `debut` (a module form's field). */
export const saisirChamp = (s, debut, valeur) =>
  s.exec(
    `const l = [...document.querySelectorAll('label')].find((x) => x.textContent.trim().startsWith(arguments[0]));
     const champ = l && (l.control ?? document.getElementById(l.htmlFor));
     if (!champ) return false;
     Object.getOwnPropertyDescriptor(Object.getPrototypeOf(champ), 'value').set.call(champ, arguments[1]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    [debut, valeur],
  );

/** The first start: the owner's PIN, then the home screen. False when a control is missing. */
export async function creerProprietaire(s, pin) {
  await attendreTexte(s, "Initialisation de l'appareil maître");
  if (!(await saisir(s, 'Code PIN personnel (6 chiffres) *', pin))) return false;
  if (!(await cliquer(s, 'Créer le compte et démarrer'))) return false;
  await attendreTexte(s, 'Tableau de bord — Mon Entreprise');
  return true;
}
