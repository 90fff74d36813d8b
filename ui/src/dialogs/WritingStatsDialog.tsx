// The day-by-day word history: six figures, a year of days as a heat map
// and the last 30 days as bars.
import { useEffect, useState } from 'react';
import { goalsApi } from '../api/api';
import { currentLanguage, formatNumber, translate, translatePlural } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { addDays, heatColumns, heatLevels, localDate, niceScaleMax, ymdOf } from './statsMath';

interface DayEntry {
  date: string;
  added: number;
  removed: number;
}

interface StatsReport {
  today: number;
  current_streak: number;
  longest_streak: number;
  last_7_days: number;
  last_30_days: number;
  average_per_writing_day: number;
  total_added: number;
  days_written: number;
  best_day: { date: string; words: number } | null;
  history: DayEntry[];
  today_date: string;
}

const longDate = (date: Date) =>
  date.toLocaleDateString(currentLanguage(), { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' });
const shortMonth = (date: Date) => date.toLocaleDateString(currentLanguage(), { month: 'short' });
const dayMonth = (date: Date) => date.toLocaleDateString(currentLanguage(), { day: 'numeric', month: 'short' });
const words = (n: number) => translatePlural(n, '{n} word', '{n} words');

function Figure({ value, label, note, accent }: { value: number; label: string; note: string; accent?: boolean }) {
  return (
    <div className={'stats-figure' + (accent ? ' accent' : '')}>
      <div className="stats-figure-value">{formatNumber(value)}</div>
      <div className="stats-figure-label">{label}</div>
      <div className="hint">{note}</div>
    </div>
  );
}

function readOut(report: StatsReport, hovered: DayEntry | null): string {
  if (hovered) {
    const date = localDate(hovered.date);
    let line = `${date ? longDate(date) : hovered.date} · ${translatePlural(hovered.added, '{n} word written', '{n} words written')}`;
    if (hovered.removed > 0) line += ` · ${translate('{n} removed', { n: formatNumber(hovered.removed) })}`;
    return line;
  }
  if (report.best_day) {
    const date = localDate(report.best_day.date);
    return translate('Best day: {date}, {words} · {days} · {total} in total', {
      date: date ? longDate(date) : report.best_day.date,
      words: words(report.best_day.words),
      days: translatePlural(report.days_written, '{n} writing day', '{n} writing days'),
      total: words(report.total_added),
    });
  }
  return translate('No writing recorded yet. Words you type in the editor are counted here, day by day.');
}

export function WritingStatsDialog({ onClose, onError }: { onClose: () => void; onError: (text: string) => void }) {
  const [report, setReport] = useState<StatsReport | null>(null);
  const [hovered, setHovered] = useState<DayEntry | null>(null);

  useEffect(() => {
    let live = true;
    goalsApi.getWritingStats().then(
      (reply) => live && setReport(reply as StatsReport),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [onError]);

  let body;
  if (!report) body = <div className="hint">{translate('Loading statistics…')}</div>;
  else {
    const today = localDate(report.today_date) ?? new Date();
    const byDate = new Map(report.history.map((d) => [d.date, d]));
    const entry = (date: Date): DayEntry => byDate.get(ymdOf(date)) ?? { date: ymdOf(date), added: 0, removed: 0 };
    const level = heatLevels(report.history.map((d) => d.added));
    const columns = heatColumns(today);
    const bars = Array.from({ length: 30 }, (_, i) => entry(addDays(today, i - 29)));
    const axis = niceScaleMax(Math.max(1, ...bars.map((b) => b.added)));
    const dayNote = (n: number) => (n === 1 ? translate('day') : translate('days'));
    body = (
      <>
        <div className="stats-figures">
          <Figure value={report.today} label={translate('Today')} note={translate('words')} accent />
          <Figure value={report.current_streak} label={translate('Current streak')} note={dayNote(report.current_streak)} />
          <Figure value={report.longest_streak} label={translate('Longest streak')} note={dayNote(report.longest_streak)} />
          <Figure value={report.last_7_days} label={translate('Last 7 days')} note={translate('words')} />
          <Figure value={report.last_30_days} label={translate('Last 30 days')} note={translate('words')} />
          <Figure value={report.average_per_writing_day} label={translate('Average')} note={translate('words per writing day')} />
        </div>
        <h3 className="stats-heading">{translate('Words written per day, last 12 months')}</h3>
        <div className="heatmap" onMouseLeave={() => setHovered(null)}>
          <div className="heatmap-rows">
            {[translate('Mon'), '', translate('Wed'), '', translate('Fri'), '', ''].map((text, i) => (
              <span key={i}>{text}</span>
            ))}
          </div>
          {columns.map((days, w) => {
            const monday = days[0];
            const month = w === 0 || monday.getMonth() !== columns[w - 1][0].getMonth() ? shortMonth(monday) : '';
            return (
              <div key={w} className="heatmap-column">
                <span className="heatmap-month">{month}</span>
                {days.map((date) => {
                  const day = entry(date);
                  if (date > today) return <span key={day.date} className="heatmap-cell future" />;
                  return (
                    <span
                      key={day.date}
                      className="heatmap-cell"
                      role="img"
                      aria-label={`${longDate(date)}: ${words(day.added)}`}
                      title={`${longDate(date)}: ${words(day.added)}`}
                      style={{ background: `var(--heat-${level(day.added)})` }}
                      onMouseEnter={() => setHovered(day)}
                    />
                  );
                })}
              </div>
            );
          })}
        </div>
        <div className="heatmap-legend hint">
          {translate('Less')}
          {[0, 1, 2, 3, 4].map((n) => (
            <span key={n} className="heatmap-cell" style={{ background: `var(--heat-${n})` }} />
          ))}
          {translate('More')}
        </div>
        <h3 className="stats-heading">{translate('Last 30 days')}</h3>
        <div className="daybars" onMouseLeave={() => setHovered(null)}>
          <div className="daybars-axis hint">
            <span>{formatNumber(axis)}</span>
            <span>{formatNumber(Math.round(axis / 2))}</span>
            <span>0</span>
          </div>
          <div className="daybars-plot">
            <div className="daybars-guide" style={{ bottom: '100%' }} />
            <div className="daybars-guide" style={{ bottom: '50%' }} />
            {bars.map((day) => (
              <div key={day.date} className="daybars-slot" onMouseEnter={() => setHovered(day)}>
                <div
                  className={'daybars-bar' + (hovered?.date === day.date ? ' hovered' : '')}
                  style={{ height: `${(day.added / axis) * 100}%` }}
                />
              </div>
            ))}
          </div>
        </div>
        <div className="daybars-dates hint">
          <span>{dayMonth(addDays(today, -29))}</span>
          <span>{dayMonth(addDays(today, -14))}</span>
          <span>{translate('Today')}</span>
        </div>
        <div className="stats-readout" aria-live="polite">
          {readOut(report, hovered)}
        </div>
      </>
    );
  }

  return (
    <Dialog
      title={translate('Writing Statistics')}
      icon="chart"
      className="stats-dialog"
      label={translate('Writing Statistics')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <button type="button" className="primary" onClick={onClose}>
          {translate('Close')}
        </button>
      }
    >
      {body}
    </Dialog>
  );
}
