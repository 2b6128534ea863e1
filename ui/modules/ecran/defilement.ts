// The module screen moves the page at once (no smooth scroll) when it opens a sub-view at the
// top or puts the list back where the user left it.
export function defiler(y: number) {
  window.scrollTo({ top: y, left: 0, behavior: 'instant' as ScrollBehavior });
}
