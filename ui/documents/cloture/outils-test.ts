// The cash operations the close report tests count: one day's, with their envelope.
export const JOUR_CLOTURE = '28/11/2026';

export const operationCaisse = (id: string, v: Record<string, unknown>) => ({
  id,
  numero_piece: `CAI-${id}`,
  date_operation: JOUR_CLOTURE,
  libelle_operation: `Motif ${id}`,
  mode_paiement: 'Espèces',
  version_enregistrement: 1,
  cree_le: '2026-11-28T08:00:00.000Z',
  ...v,
});
