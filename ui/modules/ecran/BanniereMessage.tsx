// The information banner: the screen's last message until the user closes it or the next one.
export function BanniereMessage({ message, onFermer }: { message: string; onFermer: () => void }) {
  return (
    <div className="banniere-module" role="status">
      <span>{message}</span>
      <button type="button" className="bouton-fermer" aria-label="Fermer le message" onClick={onFermer}>
        ×
      </button>
    </div>
  );
}
