/* global document, getComputedStyle, NodeFilter -- mesurerContrastes runs in the page */
// Contrast of what is drawn on screen: every visible text and every icon of the page, against the
// background actually behind it. Used by the browser suites on every screen they reach, so a
// colour that is legible in one theme but not the other is caught where users would meet it.

/**
 * Runs in the page (handed to page.evaluate, so it must not reach outside itself). Returns the
 * texts and icons whose contrast with their background is below the WCAG minimum: 4.5:1 for text,
 * 3:1 for large text (24 px, or 18.66 px bold) and for icons, which carry meaning as graphics.
 * Disabled controls are left out: the standard does not ask them to be legible, and they are
 * drawn faded on purpose.
 */
export function mesurerContrastes() {
  /** [r, g, b, a] with r, g, b in 0–255 and a in 0–1, or null for a colour we cannot read. */
  function lireCouleur(texte) {
    const rgb = /^rgba?\(([^)]+)\)$/.exec(texte);
    if (rgb) {
      const parts = rgb[1]
        .split(/[\s,/]+/)
        .filter(Boolean)
        .map(Number);
      return [parts[0], parts[1], parts[2], parts.length > 3 ? parts[3] : 1];
    }
    // color-mix() results are given in this form, with channels from 0 to 1.
    const srgb = /^color\(srgb ([^)]+)\)$/.exec(texte);
    if (srgb) {
      const parts = srgb[1]
        .split(/[\s/]+/)
        .filter(Boolean)
        .map(Number);
      return [parts[0] * 255, parts[1] * 255, parts[2] * 255, parts.length > 3 ? parts[3] : 1];
    }
    return null;
  }

  /** `dessus` with its own alpha laid over the opaque `dessous`. */
  function composer(dessus, dessous) {
    const a = dessus[3];
    return [0, 1, 2].map((i) => dessus[i] * a + dessous[i] * (1 - a)).concat(1);
  }

  function luminance(c) {
    const [r, g, b] = c.slice(0, 3).map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  }

  function rapport(a, b) {
    const [clair, fonce] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (clair + 0.05) / (fonce + 0.05);
  }

  /**
   * The opaque colour behind `element`: the background colours of it and its ancestors, each laid
   * over the one below, down to the first opaque one (the page's canvas is white when none is).
   * Also returns the product of the opacities on the way, which fades what is drawn on top.
   */
  function fondEffectif(element) {
    const couches = [];
    let opacite = 1;
    let fond = [255, 255, 255, 1];
    for (let e = element; e; e = e.parentElement) {
      const style = getComputedStyle(e);
      opacite *= Number(style.opacity);
      const couleur = lireCouleur(style.backgroundColor);
      if (couleur && couleur[3] > 0) {
        if (couleur[3] >= 1) {
          fond = couleur;
          break;
        }
        couches.push(couleur);
      }
    }
    for (let i = couches.length - 1; i >= 0; i--) fond = composer(couches[i], fond);
    // Opacity above the opaque layer is counted too (the loop stopped there or at the root).
    return { fond, opacite };
  }

  function estVisible(element) {
    if (!element.checkVisibility({ opacityProperty: true, visibilityProperty: true })) return false;
    const boite = element.getBoundingClientRect();
    return boite.width > 0 && boite.height > 0;
  }

  const desactive = (element) => element.closest(':disabled, [aria-disabled="true"], [inert]') !== null;

  function decrire(element) {
    const classes = [...element.classList].slice(0, 2).join('.');
    return `${element.tagName.toLowerCase()}${classes ? `.${classes}` : ''}`;
  }

  const defauts = [];
  function verifier(element, texte, couleurTexte, depuis, seuil) {
    const couleur = lireCouleur(couleurTexte);
    if (!couleur) {
      defauts.push({ texte, element: decrire(element), couleur: couleurTexte, rapport: 0, seuil });
      return;
    }
    const { fond, opacite } = fondEffectif(depuis);
    const vue = composer([couleur[0], couleur[1], couleur[2], couleur[3] * opacite], fond);
    const r = rapport(vue, fond);
    if (r < seuil) {
      const hex = (c) =>
        `#${c
          .slice(0, 3)
          .map((v) => Math.round(v).toString(16).padStart(2, '0'))
          .join('')}`;
      defauts.push({
        texte,
        element: decrire(element),
        couleur: hex(vue),
        fond: hex(fond),
        rapport: Math.round(r * 100) / 100,
        seuil,
      });
    }
  }

  // Texts: every element holding a non-blank text node, once, plus the values shown in inputs.
  const vus = new Set();
  const marcheur = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = marcheur.nextNode(); n; n = marcheur.nextNode()) {
    const element = n.parentElement;
    if (!element || vus.has(element) || !n.textContent.trim()) continue;
    if (['SCRIPT', 'STYLE', 'NOSCRIPT', 'OPTION'].includes(element.tagName)) continue;
    vus.add(element);
    if (!estVisible(element) || desactive(element)) continue;
    const style = getComputedStyle(element);
    const taille = parseFloat(style.fontSize);
    const grand = taille >= 24 || (taille >= 18.66 && Number(style.fontWeight) >= 700);
    verifier(element, n.textContent.trim().slice(0, 60), style.color, element, grand ? 3 : 4.5);
  }
  for (const champ of document.querySelectorAll('input, select, textarea')) {
    const type = champ.getAttribute('type');
    if (['checkbox', 'radio', 'range', 'file', 'hidden', 'color'].includes(type)) continue;
    const valeur = champ.tagName === 'SELECT' ? champ.selectedOptions[0]?.text : champ.value;
    if (!valeur?.trim() || !estVisible(champ) || desactive(champ)) continue;
    verifier(champ, valeur.trim().slice(0, 60), getComputedStyle(champ).color, champ, 4.5);
  }
  // Icons are a mask over their own background colour, drawn on their parent's background.
  for (const icone of document.querySelectorAll('.icone')) {
    if (!estVisible(icone) || desactive(icone) || !icone.parentElement) continue;
    const nom = icone.closest('[aria-label], [title]');
    const texte = `icône ${nom?.getAttribute('aria-label') ?? nom?.getAttribute('title') ?? ''}`;
    verifier(icone, texte.trim(), getComputedStyle(icone).backgroundColor, icone.parentElement, 3);
  }
  return defauts;
}

/** The offenders of the page as shown now (see mesurerContrastes). */
export function contrastesInsuffisants(page) {
  return page.evaluate(mesurerContrastes);
}

/**
 * A browser context of this size that opens the interface in this theme (a device preference
 * read at start, so the start screens show in it too); a phone size gets touch.
 */
export async function contexteDansTheme(navigateur, forme, taille, theme) {
  const contexte = await navigateur.newContext({ viewport: taille, hasTouch: forme === 'telephone' });
  await contexte.addInitScript((t) => {
    if (localStorage.getItem('tekvor-theme') === null) localStorage.setItem('tekvor-theme', t);
  }, theme);
  return contexte;
}
