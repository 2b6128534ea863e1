// An interface icon drawn in the current text colour, so it follows the theme: the SVG file
// is used as a mask over a block painted with `currentColor`.
import type { CSSProperties } from 'react';

export function Icone({ nom, className }: { nom: string; className?: string }) {
  const url = `url("/icones/${nom}.svg")`;
  const style = { WebkitMaskImage: url, maskImage: url } as CSSProperties;
  return (
    <span
      className={className ? `icone ${className}` : 'icone'}
      data-icone={nom}
      style={style}
      aria-hidden="true"
    />
  );
}
