// PIN typing: only digits stay, six at most; the status line under the six dots.

export const LONGUEUR_PIN = 6;

export function filtrerPin(saisie: string): string {
  return saisie.replace(/\D/g, '').slice(0, LONGUEUR_PIN);
}

export function pinComplet(pin: string): boolean {
  return /^\d{6}$/.test(pin);
}

export function statutPin(pin: string, verificationEnCours: boolean): string {
  if (verificationEnCours) return 'Vérification sécurisée…';
  if (pin.length === 0) return 'Saisissez vos 6 chiffres';
  if (pin.length < LONGUEUR_PIN) return `${pin.length} / 6 chiffres saisis`;
  return 'PIN complet — prêt à déverrouiller';
}
