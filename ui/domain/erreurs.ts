// The text of a caught value, for the one French message line a failed operation ends with.

/** An error's own message, or the value written as text when something else was thrown. */
export function messageErreur(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}
