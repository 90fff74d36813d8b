// The status bar: one message, the goals, the unsaved mark, the sync state
// and the project file's path.
import { PomodoroButton } from '../composition/PomodoroViews';
import type { ProjectSummary, SyncStatus, WritingGoals } from '../api/types';
import type { BinderRow } from '../binder/binderModel';
import { formatNumber, translate } from '../i18n/i18n';
import { ProgressBar } from '../ui/ProgressBar';
import { cloudFolderLabel, deviceLabel } from '../start/timeFormat';


export function statusMessage(
  error: string | null,
  status: string,
  selected: BinderRow | undefined,
  project: ProjectSummary | null,
  items: number,
): string {
  if (error) return error;
  if (status) return status;
  if (selected) return translate('{n} words — {title}', { n: formatNumber(selected.word_count), title: selected.title });
  return translate('{words} words in manuscript · {items} items', {
    words: formatNumber(project?.word_count ?? 0),
    items: formatNumber(items),
  });
}

export function StatusBar({
  project,
  binder,
  selected,
  error,
  status,
  goals,
  readOnly,
  openElsewhere,
  syncStatus,
  onAction,
}: {
  project: ProjectSummary | null;
  binder: BinderRow[];
  selected: BinderRow | undefined;
  error: string | null;
  status: string;
  goals: WritingGoals | null;
  readOnly: boolean;
  openElsewhere: string | null;
  syncStatus: SyncStatus | null;
  onAction: (id: string) => void;
}) {
  const message = statusMessage(error, status, selected, project, binder.length);
  const sessionShown = goals && (goals.session_goal > 0 || goals.session_added > 0);
  const cloud = cloudFolderLabel(syncStatus?.provider);
  return (
    <div className="status-bar">
      <span className={'status-message' + (error ? ' status-error' : '')} role={error ? 'alert' : 'status'}>
        {message}
      </span>
      {sessionShown && goals && (
        <button
          type="button"
          className="status-goal"
          onClick={() => onAction('project-targets')}
          title={
            goals.session_goal > 0
              ? translate('This session: {n} words written of {goal}. Click for project targets.', {
                  n: formatNumber(goals.session_added),
                  goal: formatNumber(goals.session_goal),
                })
              : translate('This session: {n} words written. Click for project targets.', { n: formatNumber(goals.session_added) })
          }
        >
          {translate('Session {n}', { n: formatNumber(goals.session_added) })}
          {goals.session_goal > 0 && (
            <>
              {' / '}
              {formatNumber(goals.session_goal)}
              <ProgressBar value={goals.session_added} goal={goals.session_goal} size="sm" />
            </>
          )}
        </button>
      )}
      {goals && goals.project_goal > 0 && (
        <button
          type="button"
          className="status-goal"
          onClick={() => onAction('project-targets')}
          title={
            goals.words_per_day !== null && goals.words_per_day !== undefined
              ? translate('{n} words a day to reach the goal by {deadline} ({days} days left)', {
                  n: formatNumber(goals.words_per_day),
                  deadline: goals.deadline ?? '',
                  days: formatNumber(goals.days_left ?? 0),
                })
              : translate('Manuscript goal. Click for project targets.')
          }
        >
          {translate('Manuscript {n} / {goal}', { n: formatNumber(goals.manuscript_words), goal: formatNumber(goals.project_goal) })}
          <ProgressBar value={goals.manuscript_words} goal={goals.project_goal} size="sm" />
          {(goals.words_per_day ?? 0) > 0 && (
            <span className="status-goal-daily">{translate('{n}/day', { n: formatNumber(goals.words_per_day ?? 0) })}</span>
          )}
        </button>
      )}
      <PomodoroButton />
      {project?.dirty && <span className="status-dirty">{translate('Unsaved changes')}</span>}
      {openElsewhere !== null && !readOnly && (
        <span className="status-sync-warn" title={translate('Writing on both at once may mean choosing between versions later.')}>
          <b>! </b>
          {translate('Also open on {device}', { device: deviceLabel(openElsewhere) })}
        </span>
      )}
      {syncStatus && (
        <span
          className={'status-sync ' + (cloud ? 'cloud' : 'local')}
          title={
            cloud
              ? translate('Your cloud app copies this folder to your other computers.')
              : translate('This folder is not synced: the project is only on this computer.')
          }
        >
          <span className="status-sync-dot" aria-hidden="true" />
          {cloud ?? translate('Only on this computer')}
        </span>
      )}
      {project?.path && (
        <span className="status-path" title={project.path}>
          {project.path}
        </span>
      )}
    </div>
  );
}
