// The font of the counter's print pages (receipts, labels), whose lines are measured for a plain
// sans-serif such as Arial. Where Arial is missing (a Linux desktop), a face of the same widths or
// a condensed one keeps each line about as long, so that a ticket number still fits on its line.
export const POLICE_IMPRESSION = 'Arial, "Liberation Sans", Arimo, "DejaVu Sans Condensed", sans-serif';
