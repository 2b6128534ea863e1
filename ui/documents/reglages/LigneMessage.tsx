// The settings screen's message line: the last result, until the user closes it.
interface Proprietes {
  message: string;
  fermer: () => void;
}

export function LigneMessage({ message, fermer }: Proprietes) {
  if (!message) return null;
  return (
    <div className="boite-info ligne-message-reglages" role="status">
      <span>{message}</span>
      <button type="button" className="bouton petit" onClick={fermer}>
        Fermer
      </button>
    </div>
  );
}
