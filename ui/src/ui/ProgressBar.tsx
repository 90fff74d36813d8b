// A progress bar towards a goal; done (in the success colour) once reached.
export function ProgressBar({
  value,
  goal,
  size = 'md',
  tooltip,
}: {
  value: number;
  goal: number;
  size?: 'md' | 'sm';
  tooltip?: string;
}) {
  const share = goal > 0 ? Math.min(100, (value / goal) * 100) : 0;
  const done = goal > 0 && value >= goal;
  return (
    <div
      className={`progress progress-${size}${done ? ' done' : ''}`}
      role="progressbar"
      aria-valuemin={0}
      aria-valuemax={goal > 0 ? goal : 1}
      aria-valuenow={goal > 0 ? Math.min(value, goal) : value}
      title={tooltip}
    >
      <div className="progress-fill" style={{ width: `${share}%` }} />
    </div>
  );
}
