// A message line: the last result, until the user closes it. The settings screen keeps its own
// line; the root shows the same line over every screen with its own place (`classe`).
interface Proprietes {
  message: string;
  fermer: () => void;
  classe?: string;
}

export function LigneMessage({ message, fermer, classe = 'ligne-message-reglages' }: Proprietes) {
  if (!message) return null;
  return (
    <div className={`boite-info ${classe}`} role="status">
      <span>{message}</span>
      <button type="button" className="bouton petit" onClick={fermer}>
        Fermer
      </button>
    </div>
  );
}
