// Jump links at the top of the settings screen on narrow screens, where the sections sit far
// below one another.
const LIENS = [
  { cible: 'reglages-identite', libelle: 'Identité' },
  { cible: 'reglages-visuels', libelle: 'Visuels A4' },
  { cible: 'reglages-orientation', libelle: 'Orientation' },
  { cible: 'reglages-affichage', libelle: 'Affichage' },
] as const;

export function LiensReglages() {
  return (
    <nav className="liens-reglages" aria-label="Sections des paramètres">
      {LIENS.map((l) => (
        <a
          key={l.cible}
          href={`#${l.cible}`}
          className="bouton petit"
          onClick={(e) => {
            // The application does not navigate by address: the link only brings its section
            // into view and moves the focus there.
            e.preventDefault();
            const section = document.getElementById(l.cible);
            section?.scrollIntoView({ block: 'start' });
            section?.querySelector<HTMLElement>('h2')?.focus({ preventScroll: true });
          }}
        >
          {l.libelle}
        </a>
      ))}
    </nav>
  );
}
