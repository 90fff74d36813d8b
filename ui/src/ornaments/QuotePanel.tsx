// The quote styles, each over a sample quote drawn with the shared style
// sheet; a press inside leaves the focus in the editor.
import { useEffect, useRef } from 'react';
import { translate } from '../i18n/i18n';
import { Art } from './Art';
import { quoteMarkOf, QUOTE_STYLES } from './catalogue';

export function QuotePanel({ current, onChoose, onRemove }: { current: string | null; onChoose: (style: string) => void; onRemove: () => void }) {
  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const box = list.current;
    const button = box?.querySelector<HTMLElement>('.quote-choice.current');
    if (box && button) box.scrollTop = button.offsetTop - box.clientHeight / 2 + button.offsetHeight / 2;
  }, []);
  return (
    <div className="quote-panel" ref={list} onMouseDown={(event) => event.preventDefault()}>
      <h3>{translate('Quote styles')}</h3>
      {QUOTE_STYLES.map((style) => (
        <button
          key={style.id}
          type="button"
          className={'quote-choice' + (current === style.id ? ' current' : '')}
          aria-pressed={current === style.id}
          onClick={() => onChoose(style.id)}
        >
          <span>{translate(style.name)}</span>
          <blockquote className={`quote quote-${style.id}`}>
            <span className="quote-mark">
              <Art drawing={quoteMarkOf(style.id)} />
            </span>
            <p>{translate('A defining line.')}</p>
          </blockquote>
        </button>
      ))}
      <button type="button" disabled={current === null} onClick={onRemove}>
        {translate('Remove quote formatting')}
      </button>
    </div>
  );
}
