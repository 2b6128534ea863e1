// What a refresh of the phone's copy changed, for the change feed: each module table whose rows
// were replaced, whole (the copy is in memory, so a list reads all of it again cheaply). Tables a
// refresh did not name keep their identity, so they are not reported.
import type { ChangementsDonnees } from '../../donnees/acces';

export function tablesChangees(
  avant: Readonly<Record<string, unknown>> | undefined,
  apres: Readonly<Record<string, unknown>>,
): ChangementsDonnees {
  const changees = new Map<string, 'toute'>();
  for (const table of new Set([...Object.keys(avant ?? {}), ...Object.keys(apres)]))
    if (avant?.[table] !== apres[table]) changees.set(table, 'toute');
  return changees;
}
