// Line height, spacing, indents and alignment of the paragraphs at the
// cursor, in the stored form's points.
import { useState } from 'react';
import { translate } from '../../i18n/i18n';
import { Dialog } from '../../ui/Dialog';
import type { EditorApi } from '../editorApi';
import type { FormatState } from '../formatState';
import { LINE_SPACINGS } from './formatOptions';
import { fieldLabelInPoints, LINE_HEIGHT_MAX, LINE_HEIGHT_MIN, openingTexts, PARAGRAPH_FIELDS, paragraphChanges, type ParagraphTexts } from './paragraphFields';

const ALIGNMENTS: ReadonlyArray<[value: string, label: string]> = [
  ['left', 'Left'],
  ['center', 'Center'],
  ['right', 'Right'],
  ['justify', 'Justify'],
];

export function ParagraphFormatDialog({
  editorApi,
  format,
  onClose,
  onError,
}: {
  editorApi: EditorApi;
  format: FormatState;
  onClose: () => void;
  onError: (text: string) => void;
}) {
  const [opening] = useState(() => openingTexts(format));
  const [texts, setTexts] = useState<ParagraphTexts>(opening);
  const [align, setAlign] = useState(format.align || 'left');
  const [error, setError] = useState<string | null>(null);
  const set = (field: keyof ParagraphTexts) => (value: string) => setTexts((t) => ({ ...t, [field]: value }));

  const lineHeight = texts.line_height.trim();
  const preset = LINE_SPACINGS.find(([, value]) => lineHeight !== '' && Number(lineHeight) === value);

  const apply = () => {
    const result = paragraphChanges(opening, texts, align);
    if ('error' in result) {
      setError(result.error);
      onError(result.error);
      return;
    }
    editorApi.applyParagraphAttrs(result.attrs);
    onClose();
  };

  const reset = () => {
    editorApi.resetParagraphAttrs();
    editorApi.setAlign('left');
    onClose();
  };

  return (
    <Dialog
      title={translate('Paragraph Formatting')}
      className="paragraph-dialog"
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <button type="button" title={translate('Clear all paragraph formatting')} onClick={reset}>
            {translate('Reset')}
          </button>
          <span className="spacer" />
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="primary" onClick={apply}>
            {translate('Apply')}
          </button>
        </>
      }
    >
      <form
        className="paragraph-form"
        onSubmit={(event) => {
          event.preventDefault();
          apply();
        }}
      >
        <div className="form-field">
          <span className="form-label" id="paragraph-align-label">
            {translate('Alignment')}
          </span>
          <div className="paragraph-align" role="group" aria-labelledby="paragraph-align-label">
            {ALIGNMENTS.map(([value, label]) => (
              <button type="button" key={value} className={align === value ? 'active' : ''} aria-pressed={align === value} onClick={() => setAlign(value)}>
                {translate(label)}
              </button>
            ))}
          </div>
        </div>
        <div className="form-field">
          <label className="form-label" htmlFor="paragraph-line-height">
            {translate('Line height')}
          </label>
          <div className="paragraph-line-height">
            <select
              id="paragraph-line-height"
              value={preset ? String(preset[1]) : ''}
              onChange={(event) => set('line_height')(event.target.value)}
            >
              <option value="">—</option>
              {LINE_SPACINGS.map(([label, value]) => (
                <option key={value} value={String(value)}>
                  {translate(label)}
                </option>
              ))}
            </select>
            <input
              type="number"
              min={LINE_HEIGHT_MIN}
              max={LINE_HEIGHT_MAX}
              step={0.05}
              placeholder={translate('custom')}
              aria-label={translate('Line height')}
              value={preset ? '' : texts.line_height}
              onChange={(event) => set('line_height')(event.target.value)}
            />
          </div>
        </div>
        {PARAGRAPH_FIELDS.filter((field) => field !== 'line_height').map((field) => (
          <div className="form-field" key={field}>
            <label className="form-label" htmlFor={`paragraph-${field}`}>
              {fieldLabelInPoints(field)}
            </label>
            <input
              id={`paragraph-${field}`}
              type="number"
              min={field === 'indent_first' ? undefined : 0}
              step={1}
              placeholder="—"
              value={texts[field]}
              onChange={(event) => set(field)(event.target.value)}
            />
          </div>
        ))}
        <p className="hint">
          {translate(
            'Applies to the paragraph at the cursor (or every paragraph in the selection). New paragraphs inherit the formatting of the previous paragraph. Values persist in the project file.',
          )}
        </p>
        {error && (
          <p className="error" role="alert">
            {error}
          </p>
        )}
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
