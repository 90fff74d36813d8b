// The pomodoro's views: the status-bar button with its panel, the notice
// when a period ends, and the pill and toggle of composition mode.
import { useEffect, useReducer, useRef, useState } from 'react';
import { formatNumber, translate, translatePlural } from '../i18n/i18n';
import { formatRemaining, pomodoro, POMODORO_LIMITS, type Phase, type PomodoroTimer } from './pomodoro';

export function usePomodoro(): PomodoroTimer {
  const timer = pomodoro();
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => timer.subscribe(redraw), [timer]);
  return timer;
}

const phaseName = (phase: Phase) => (phase === 'focus' ? translate('Focus') : phase === 'short' ? translate('Short break') : translate('Long break'));

function PomodoroPanel({ onClose }: { onClose: () => void }) {
  const timer = usePomodoro();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const length = timer.length(timer.phase);
  const elapsed = Math.min(1, Math.max(0, 1 - timer.remainingMs / length));
  const circumference = 2 * Math.PI * 52;
  const s = timer.settings;
  const number = (key: keyof typeof POMODORO_LIMITS, label: string) => (
    <label className="pomodoro-setting">
      <span>{label}</span>
      <input
        type="number"
        min={POMODORO_LIMITS[key][0]}
        max={POMODORO_LIMITS[key][1]}
        value={s[key]}
        onChange={(e) => timer.updateSettings({ [key]: Number(e.target.value) })}
      />
    </label>
  );
  return (
    <div className="pomodoro-panel" role="dialog" aria-label={translate('Pomodoro')} onKeyDown={(e) => e.key === 'Escape' && onClose()}>
      <div className={`pomodoro-phase phase-${timer.phase}`}>{phaseName(timer.phase)}</div>
      <svg width="120" height="120" viewBox="0 0 120 120" className="pomodoro-ring">
        <circle cx="60" cy="60" r="52" className="ring-back" />
        <circle
          cx="60"
          cy="60"
          r="52"
          className={`ring-fill phase-${timer.phase}`}
          strokeDasharray={`${elapsed * circumference} ${circumference}`}
          transform="rotate(-90 60 60)"
        />
        <text x="60" y="66" textAnchor="middle" className="ring-time">
          {formatRemaining(timer.remainingMs)}
        </text>
      </svg>
      <div className="pomodoro-dots" title={translate('Pomodoros until the long break')}>
        {Array.from({ length: s.roundsBeforeLong }, (_, i) => (
          <span key={i} className={'pomodoro-dot' + (i < timer.round ? ' filled' : '')} />
        ))}
      </div>
      <div className="pomodoro-buttons">
        <button type="button" className="primary" onClick={() => (timer.running ? timer.pause() : void timer.start())}>
          {timer.running ? translate('Pause') : timer.fresh ? translate('Start') : translate('Resume')}
        </button>
        <button type="button" disabled={timer.fresh} onClick={() => timer.reset()}>
          {translate('Reset')}
        </button>
        <button type="button" title={translate('End this period now')} onClick={() => timer.skip()}>
          {translate('Skip')}
        </button>
      </div>
      {timer.phase === 'focus' && timer.liveWords !== null && (
        <div className="pomodoro-line">{translatePlural(timer.liveWords, '{n} word in this sprint', '{n} words in this sprint')}</div>
      )}
      <div className="pomodoro-line pomodoro-today">{translatePlural(timer.today, '{n} pomodoro today', '{n} pomodoros today')}</div>
      <button type="button" className="pomodoro-link" onClick={() => setSettingsOpen(!settingsOpen)}>
        {settingsOpen ? translate('Hide settings') : translate('Settings…')}
      </button>
      {settingsOpen && (
        <div className="pomodoro-settings">
          {number('focusMin', translate('Focus (minutes)'))}
          {number('shortMin', translate('Short break (minutes)'))}
          {number('longMin', translate('Long break (minutes)'))}
          {number('roundsBeforeLong', translate('Long break every'))}
          <label className="pomodoro-setting">
            <input type="checkbox" checked={s.sound} onChange={(e) => timer.updateSettings({ sound: e.target.checked })} />
            <span>{translate('Play a sound when a period ends')}</span>
          </label>
        </div>
      )}
    </div>
  );
}

export function PomodoroButton() {
  const timer = usePomodoro();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) setOpen(false);
    };
    const escape = (e: KeyboardEvent) => e.key === 'Escape' && setOpen(false);
    document.addEventListener('mousedown', outside);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('mousedown', outside);
      document.removeEventListener('keydown', escape);
    };
  }, [open]);
  return (
    <span className="pomodoro-anchor" ref={box}>
      <button
        type="button"
        className={'status-pomodoro' + (timer.running ? ` running phase-${timer.phase}` : '')}
        title={translate('Pomodoro: write in timed sprints with breaks')}
        onClick={() => setOpen(!open)}
      >
        {timer.fresh ? translate('Pomodoro') : formatRemaining(timer.remainingMs)}
      </button>
      {open && <PomodoroPanel onClose={() => setOpen(false)} />}
    </span>
  );
}

export function PomodoroNotice() {
  const timer = usePomodoro();
  const ended = timer.ended;
  useEffect(() => {
    if (ended !== 'focus') return;
    const t = setTimeout(() => timer.dismiss(), 20000);
    return () => clearTimeout(t);
  }, [ended, timer]);
  if (!ended) return null;
  if (ended === 'focus') {
    const words = timer.finished?.words;
    const first = words === null || words === undefined ? translate('Well done.') : translatePlural(words, 'You wrote {n} word.', 'You wrote {n} words.');
    const brk =
      timer.phase === 'long'
        ? translate('Take a long break: {min} minutes.', { min: formatNumber(timer.settings.longMin) })
        : translate('Take a short break: {min} minutes.', { min: formatNumber(timer.settings.shortMin) });
    return (
      <div className="pomodoro-notice" role="status">
        <strong>{translate('Pomodoro done!')}</strong>
        <span>
          {first} {brk}
        </span>
        <button type="button" onClick={() => timer.dismiss()}>
          {translate('OK')}
        </button>
      </div>
    );
  }
  return (
    <div className="pomodoro-notice" role="status">
      <strong>{translate('Break over')}</strong>
      <span>{translate('Ready for another sprint?')}</span>
      <button type="button" onClick={() => timer.dismiss()}>
        {translate('Not now')}
      </button>
      <button
        type="button"
        className="primary"
        onClick={() => {
          timer.dismiss();
          void timer.start();
        }}
      >
        {translate('Start')}
      </button>
    </div>
  );
}

export function PomodoroPill() {
  const timer = usePomodoro();
  if (timer.fresh) return null;
  return (
    <button type="button" className={`pomodoro-pill phase-${timer.phase}`} title={timer.running ? translate('Pause') : translate('Resume')} onClick={() => (timer.running ? timer.pause() : void timer.start())}>
      {formatRemaining(timer.remainingMs)}
      {timer.phase === 'focus' && (timer.liveWords ?? 0) > 0 && ` · ${translatePlural(timer.liveWords!, '{n} word', '{n} words')}`}
    </button>
  );
}

export function PomodoroToggle() {
  const timer = usePomodoro();
  return (
    <button
      type="button"
      className={'composition-toggle' + (timer.running ? ' pressed' : '')}
      aria-pressed={timer.running}
      title={translate('Pomodoro: write in timed sprints with breaks')}
      onClick={() => (timer.running ? timer.pause() : void timer.start())}
    >
      {timer.fresh ? translate('Pomodoro') : formatRemaining(timer.remainingMs)}
    </button>
  );
}
