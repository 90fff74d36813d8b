// The manuscript's word goal and deadline and the goal of each writing
// session, with progress towards them and the words a day still needed.
import { useEffect, useRef, useState } from 'react';
import { goalsApi } from '../api/api';
import type { WritingGoals } from '../api/types';
import { currentLanguage, formatNumber, translate, translatePlural } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { ProgressBar } from '../ui/ProgressBar';
import { dailyNeed, goalFromField } from './statsMath';

function needText(goal: number, deadline: string, manuscriptWords: number): string | null {
  const need = dailyNeed(goal, deadline, manuscriptWords);
  switch (need.kind) {
    case 'none':
      return null;
    case 'no-goal':
      return translate('Add a word goal to see how much to write each day.');
    case 'reached':
      return translate('Goal reached. Well done!');
    case 'passed':
      return translate('The deadline has passed.');
    case 'need':
      return translate('{words} a day for {days} (today included) to write the remaining {remaining}.', {
        words: translatePlural(need.perDay, '{n} word', '{n} words'),
        days: translatePlural(need.days, '{n} day', '{n} days'),
        remaining: formatNumber(need.remaining),
      });
  }
}

function sessionCaption(goals: WritingGoals): string {
  const started = new Date(String(goals.session_started_at ?? ''));
  const time = Number.isNaN(started.getTime()) ? '' : started.toLocaleTimeString(currentLanguage(), { hour: '2-digit', minute: '2-digit' });
  let text = translatePlural(goals.session_added, '{n} word written since {time}', '{n} words written since {time}', { time });
  const removed = Number(goals.session_removed ?? 0);
  if (removed > 0) text += ` · ${translate('{n} removed', { n: formatNumber(removed) })}`;
  const today = Number(goals.today_added ?? 0);
  text += ` · ${translatePlural(today, '{n} word today', '{n} words today')}`;
  return text;
}

export function ProjectTargetsDialog({
  onClose,
  onError,
  onChanged,
}: {
  onClose: () => void;
  onError: (text: string) => void;
  onChanged: (goals: WritingGoals) => void;
}) {
  const [goals, setGoals] = useState<WritingGoals | null>(null);
  const [projectGoal, setProjectGoal] = useState('');
  const [sessionGoal, setSessionGoal] = useState('');
  const [deadline, setDeadline] = useState('');
  const [busy, setBusy] = useState(false);
  const goalField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let live = true;
    goalsApi.getWritingGoals().then(
      (reply) => {
        if (!live) return;
        setGoals(reply);
        setProjectGoal(String(reply.project_goal ?? 0));
        setSessionGoal(String(reply.session_goal ?? 0));
        setDeadline(reply.deadline ?? '');
      },
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [onError]);

  useEffect(() => {
    if (goals) goalField.current?.focus();
  }, [goals !== null]);

  const save = async () => {
    setBusy(true);
    try {
      const reply = (await goalsApi.setWritingGoals({
        project_goal: goalFromField(projectGoal),
        session_goal: goalFromField(sessionGoal),
        deadline: deadline || null,
      })) as WritingGoals;
      onChanged(reply);
      onClose();
    } catch (reason) {
      onError(String(reason));
      setBusy(false);
    }
  };

  const newSession = async () => {
    setBusy(true);
    try {
      const reply = (await goalsApi.resetWritingSession()) as WritingGoals;
      setGoals(reply);
      onChanged(reply);
    } catch (reason) {
      onError(String(reason));
    } finally {
      setBusy(false);
    }
  };

  let body;
  if (!goals) body = <div className="hint">{translate('Loading…')}</div>;
  else {
    const goal = goalFromField(projectGoal);
    const session = goalFromField(sessionGoal);
    const need = needText(goal, deadline, goals.manuscript_words);
    body = (
      <>
        <section className="goals-section">
          <h3>{translate('Manuscript')}</h3>
          <div className="goals-row">
            <label className="form-field">
              <span className="label">{translate('Word goal')}</span>
              <input ref={goalField} type="number" min={0} step={1000} value={projectGoal} onChange={(e) => setProjectGoal(e.target.value)} />
            </label>
            <label className="form-field">
              <span className="label">{translate('Deadline')}</span>
              <input type="date" value={deadline} onChange={(e) => setDeadline(e.target.value)} />
            </label>
          </div>
          <ProgressBar value={goals.manuscript_words} goal={goal} />
          <div className="hint">
            {goal > 0
              ? translate('{n} of {goal} words ({pct}%)', {
                  n: formatNumber(goals.manuscript_words),
                  goal: formatNumber(goal),
                  pct: formatNumber(Math.min(100, Math.round((goals.manuscript_words / goal) * 100))),
                })
              : translate('{n} words in the manuscript. Set a goal to track progress.', { n: formatNumber(goals.manuscript_words) })}
          </div>
          {need && <div className="goals-need">{need}</div>}
        </section>
        <section className="goals-section">
          <h3>{translate('Session')}</h3>
          <label className="form-field">
            <span className="label">{translate('Word goal for each session')}</span>
            <input type="number" min={0} step={100} value={sessionGoal} onChange={(e) => setSessionGoal(e.target.value)} />
          </label>
          <ProgressBar value={goals.session_added} goal={session} />
          <div className="goals-session-line">
            <span className="hint">{sessionCaption(goals)}</span>
            <button type="button" disabled={busy} onClick={() => void newSession()}>
              {translate('New Session')}
            </button>
          </div>
        </section>
        <p className="hint">
          {translate(
            'Document targets are set in the Inspector (Metadata tab). Words count as written when you type them; find and replace or restoring a snapshot does not count.',
          )}
        </p>
      </>
    );
  }

  return (
    <Dialog
      title={translate('Project Targets')}
      icon="target"
      className="goals-dialog"
      label={translate('Project Targets')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="primary" disabled={!goals || busy} onClick={() => void save()}>
            {translate('Save')}
          </button>
        </>
      }
    >
      {body}
    </Dialog>
  );
}
