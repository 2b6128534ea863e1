// The application's global back first closes an open calendar popover. Only one popover is open
// at a time, so the date field that opens one leaves its closing function here.

let fermerOuvert: (() => void) | null = null;

/** Records the open popover's closing function (closing any other open one); returns the function that forgets it. */
export function signalerCalendrierOuvert(fermer: () => void): () => void {
  if (fermerOuvert && fermerOuvert !== fermer) fermerOuvert();
  fermerOuvert = fermer;
  return () => {
    if (fermerOuvert === fermer) fermerOuvert = null;
  };
}

/** Returns whether a calendar popover is open. */
export function calendrierEstOuvert(): boolean {
  return fermerOuvert !== null;
}

/** Closes the open calendar popover; returns true when there was one (global back stops there). */
export function fermerCalendrierOuvert(): boolean {
  const fermer = fermerOuvert;
  if (!fermer) return false;
  fermerOuvert = null;
  fermer();
  return true;
}
