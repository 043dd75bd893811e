// The history of a work: every step a whole colour table with the label the list shows, and the
// step the work stands at. Pure values: each function gives a new work and leaves the one given
// as it was. Steps of the same kind in quick succession (a run of key presses on a slider) are
// one step, as paint programs count them.

export const MERGE_MILLISECONDS = 2000;

export const sameColours = (first, second) =>
  first.length === second.length && first.every((value, i) => value === second[i]);

export const tableAt = (work) => work.history[work.at].table;
export const canUndo = (work) => work.at > 0;
export const canRedo = (work) => work.at < work.history.length - 1;

// The work with `table` as a new step labelled `label`, after the step it stands at (any steps
// after it are gone, as after Undo in any editor). `merge` is { key, now, last }: a step whose key
// is the last step's, made within MERGE_MILLISECONDS of it, at the end of the history, takes the
// last step's place. Gives the work and what to remember for the next merge; the work as it was
// when the table is the one it stands at.
export function withStep(work, table, label, { key = null, now = 0, last = null } = {}) {
  if (sameColours(table, tableAt(work))) return { work, last };
  const merging = key !== null && last !== null && last.key === key &&
    now - last.time < MERGE_MILLISECONDS && work.at === work.history.length - 1 && work.at > 0;
  const step = { table, label };
  const kept = work.history.slice(0, merging ? work.at : work.at + 1);
  const history = [...kept, step];
  return { work: { ...work, history, at: history.length - 1 }, last: { key, time: now } };
}

// The work standing at step `index` (Undo and Redo walk one step); as it was for a step that
// is not in its history.
export function stepTo(work, index) {
  if (!Number.isInteger(index) || index < 0 || index >= work.history.length) return work;
  return { ...work, at: index };
}
