// The format bar over the editor area: styles, font, size, marks,
// alignment, colours, the paragraph dialog and comments, acting on the
// active pane's editor. Buttons act on the press and leave the focus in
// the text; with no text editor every control is disabled.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { translate } from '../../i18n/i18n';
import { UiIcon, type IconName } from '../../ui/UiIcon';
import { cycleFocus, tabStops } from '../../ui/modalLayers';
import { useDismiss } from '../../ui/useDismiss';
import type { EditorApi } from '../editorApi';
import { blockStyleId, type FormatState } from '../formatState';
import { CHARACTER_STYLES, FONT_SIZE_MAX, FONT_SIZE_MIN, FONT_SIZES, fontSizeOf, FORMAT_BAR_FONTS, HIGHLIGHT_COLORS, PARAGRAPH_STYLES, TEXT_COLORS } from './formatOptions';

const keepFocus = (event: { preventDefault: () => void }) => event.preventDefault();

function BarButton({
  title,
  icon,
  pressed,
  disabled,
  onPress,
  children,
  label,
}: {
  title: string;
  icon?: IconName;
  pressed?: boolean;
  disabled: boolean;
  onPress: () => void;
  children?: ReactNode;
  label?: string;
}) {
  return (
    <button
      type="button"
      className={'formatbar-btn' + (pressed ? ' active' : '')}
      title={title}
      aria-label={label ?? title}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={(event) => {
        keepFocus(event);
        if (event.button === 0) onPress();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onPress();
        }
      }}
    >
      {icon && <UiIcon name={icon} size={15} />}
      {children}
    </button>
  );
}

/**
 * A pop-up of colour cells under its button; a press outside or Escape
 * closes it. Opened from the keyboard it takes the focus, Tab goes round
 * its controls, and Escape gives the focus back to its button.
 */
function ColorPopup({
  anchor,
  keyboard,
  colors,
  current,
  free,
  onChoose,
  onReset,
  onClose,
}: {
  anchor: HTMLElement;
  keyboard: boolean;
  colors: string[];
  current: string | undefined;
  free: boolean;
  onChoose: (hex: string, close: boolean) => void;
  onReset: () => void;
  onClose: () => void;
}) {
  const box = useRef<HTMLDivElement>(null);
  useDismiss(true, box, onClose, anchor);
  useLayoutEffect(() => {
    if (keyboard && box.current) tabStops(box.current)[0]?.focus();
  }, []);
  useEffect(() => {
    const place = anchor.getBoundingClientRect();
    if (box.current) {
      box.current.style.left = `${Math.min(place.left, window.innerWidth - 200)}px`;
      box.current.style.top = `${place.bottom + 4}px`;
    }
  }, [anchor]);
  return (
    <div
      className="formatbar-popup"
      ref={box}
      role="dialog"
      aria-label={anchor.title}
      onKeyDown={(event) => {
        if (event.key === 'Tab' && box.current) {
          event.preventDefault();
          cycleFocus(box.current, event.shiftKey);
        } else if (event.key === 'Escape' && box.current?.contains(document.activeElement)) {
          anchor.focus();
        }
      }}
    >
      <div className="formatbar-swatches">
        {colors.map((hex) => (
          <button
            type="button"
            key={hex}
            className={'formatbar-swatch' + (current?.toLowerCase() === hex ? ' current' : '')}
            title={hex}
            aria-label={hex}
            style={{ background: hex }}
            onMouseDown={keepFocus}
            onClick={() => onChoose(hex, true)}
          />
        ))}
      </div>
      <div className="formatbar-popup-row">
        {free && (
          <input
            type="color"
            className="formatbar-free-color"
            aria-label={translate('Other colour')}
            value={current && /^#[0-9a-f]{6}$/i.test(current) ? current : '#000000'}
            onChange={(event) => onChoose(event.target.value, false)}
          />
        )}
        <button type="button" className="formatbar-reset" onMouseDown={keepFocus} onClick={onReset}>
          {translate('Reset')}
        </button>
      </div>
    </div>
  );
}

export function FormatBar({
  editorApi,
  format,
  onParagraphFormatting,
  onAddComment,
}: {
  editorApi: EditorApi | null;
  format: FormatState;
  onParagraphFormatting: () => void;
  onAddComment?: () => void;
}) {
  const off = !editorApi;
  const [popup, setPopup] = useState<{ kind: 'color' | 'highlight'; anchor: HTMLElement; keyboard: boolean } | null>(null);
  const [sizeText, setSizeText] = useState<string | null>(null);
  const run = (action: (api: EditorApi) => void) => () => {
    if (editorApi) action(editorApi);
  };
  useEffect(() => {
    if (off) setPopup(null);
  }, [off]);

  const styleId = blockStyleId(format);
  const styles = PARAGRAPH_STYLES.some(([value]) => value === styleId) ? PARAGRAPH_STYLES : null;
  const size = format.fontSize === undefined ? '' : String(format.fontSize);
  const color = format.color ?? '#000000';
  const highlight = format.highlight ?? '#ffff00';
  const togglePopup = (kind: 'color' | 'highlight') => (anchor: HTMLElement, keyboard: boolean) =>
    setPopup((p) => (p?.kind === kind ? null : { kind, anchor, keyboard }));

  return (
    <div className="formatbar" role="toolbar" aria-label={translate('Format')}>
      <span className="formatbar-group">
        <select
          className="formatbar-select formatbar-style"
          title={translate('Paragraph style')}
          aria-label={translate('Paragraph style')}
          disabled={off}
          value={styles ? styleId : '__other'}
          onChange={(event) => editorApi?.applyBlockStyle(event.target.value)}
        >
          {!styles && <option value="__other">{styleId === 'quote' ? translate('Quote') : ''}</option>}
          {PARAGRAPH_STYLES.map(([value, label]) => (
            <option key={value || 'none'} value={value}>
              {translate(label)}
            </option>
          ))}
        </select>
        <select
          className="formatbar-select formatbar-charstyle"
          title={translate('Character style')}
          aria-label={translate('Character style')}
          disabled={off}
          value=""
          onChange={(event) => editorApi?.applyCharacterStyle(event.target.value)}
        >
          <option value="">{translate('Character…')}</option>
          {CHARACTER_STYLES.map(([value, label]) => (
            <option key={value} value={value}>
              {translate(label)}
            </option>
          ))}
        </select>
        <select
          className="formatbar-select formatbar-font"
          title={translate('Font family')}
          aria-label={translate('Font family')}
          disabled={off}
          value={format.fontFamily && FORMAT_BAR_FONTS.includes(format.fontFamily) ? format.fontFamily : format.fontFamily ? '__other' : ''}
          onChange={(event) => editorApi?.setFontFamily(event.target.value)}
        >
          <option value="">{translate('Default')}</option>
          {format.fontFamily && !FORMAT_BAR_FONTS.includes(format.fontFamily) && <option value="__other">{format.fontFamily}</option>}
          {FORMAT_BAR_FONTS.map((font) => (
            <option key={font} value={font} style={{ fontFamily: font }}>
              {font}
            </option>
          ))}
        </select>
        <input
          className="formatbar-size"
          type="number"
          min={FONT_SIZE_MIN}
          max={FONT_SIZE_MAX}
          list="formatbar-sizes"
          title={translate('Font size (pt)')}
          aria-label={translate('Font size (pt)')}
          disabled={off}
          value={sizeText ?? size}
          onFocus={() => setSizeText(size)}
          onBlur={() => setSizeText(null)}
          onChange={(event) => {
            setSizeText(event.target.value);
            const pt = fontSizeOf(event.target.value);
            if (pt !== null) editorApi?.setFontSize(pt);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            editorApi?.focus();
          }}
        />
        <datalist id="formatbar-sizes">
          {FONT_SIZES.map((pt) => (
            <option key={pt} value={pt} />
          ))}
        </datalist>
      </span>
      <span className="formatbar-sep" aria-hidden="true" />
      <span className="formatbar-group">
        <BarButton title={translate('Bold (Ctrl+B)')} icon="bold" pressed={format.bold} disabled={off} onPress={run((api) => api.setBold())} />
        <BarButton title={translate('Italic (Ctrl+I)')} icon="italic" pressed={format.italic} disabled={off} onPress={run((api) => api.setItalic())} />
        <BarButton title={translate('Underline (Ctrl+U)')} icon="underline" pressed={format.underline} disabled={off} onPress={run((api) => api.setUnderline())} />
        <BarButton title={translate('Strikethrough')} icon="strikethrough" pressed={format.strike} disabled={off} onPress={run((api) => api.setStrike())} />
      </span>
      <span className="formatbar-sep" aria-hidden="true" />
      <span className="formatbar-group">
        <BarButton title={translate('Align Left (Ctrl+Shift+L)')} icon="alignLeft" pressed={format.align === 'left'} disabled={off} onPress={run((api) => api.setAlign('left'))} />
        <BarButton title={translate('Align Center (Ctrl+Shift+E)')} icon="alignCenter" pressed={format.align === 'center'} disabled={off} onPress={run((api) => api.setAlign('center'))} />
        <BarButton title={translate('Align Right (Ctrl+Shift+R)')} icon="alignRight" pressed={format.align === 'right'} disabled={off} onPress={run((api) => api.setAlign('right'))} />
        <BarButton title={translate('Justify (Ctrl+Shift+J)')} icon="justify" pressed={format.align === 'justify'} disabled={off} onPress={run((api) => api.setAlign('justify'))} />
      </span>
      <span className="formatbar-sep" aria-hidden="true" />
      <span className="formatbar-group">
        <ColorButton title={translate('Text color')} disabled={off} open={popup?.kind === 'color'} onToggle={togglePopup('color')}>
          <span className="formatbar-letter">A</span>
          <span className="formatbar-strip" style={{ background: color }} />
        </ColorButton>
        <ColorButton title={translate('Highlight color')} disabled={off} open={popup?.kind === 'highlight'} onToggle={togglePopup('highlight')}>
          <span className="formatbar-square" style={{ background: highlight }} />
        </ColorButton>
      </span>
      <span className="formatbar-sep" aria-hidden="true" />
      <span className="formatbar-group">
        <BarButton title={translate('Paragraph formatting…')} disabled={off} onPress={onParagraphFormatting}>
          <span className="formatbar-pilcrow">¶</span>
        </BarButton>
        {onAddComment && (
          <BarButton title={translate('Add comment to the selection (Ctrl+Shift+M)')} label={translate('Add comment')} icon="speechBubble" disabled={off} onPress={onAddComment} />
        )}
      </span>
      {popup && editorApi && (
        <ColorPopup
          anchor={popup.anchor}
          keyboard={popup.keyboard}
          colors={popup.kind === 'color' ? TEXT_COLORS : HIGHLIGHT_COLORS}
          current={popup.kind === 'color' ? format.color : format.highlight}
          free={popup.kind === 'color'}
          onClose={() => setPopup(null)}
          onChoose={(hex, close) => {
            if (popup.kind === 'color') editorApi.setColor(hex);
            else editorApi.setHighlight(hex);
            if (close) setPopup(null);
          }}
          onReset={() => {
            if (popup.kind === 'color') editorApi.unsetColor();
            else editorApi.unsetHighlight();
            setPopup(null);
          }}
        />
      )}
    </div>
  );
}

function ColorButton({ title, disabled, open, onToggle, children }: { title: string; disabled: boolean; open: boolean; onToggle: (anchor: HTMLElement, keyboard: boolean) => void; children: ReactNode }) {
  return (
    <button
      type="button"
      className={'formatbar-btn formatbar-color' + (open ? ' active' : '')}
      title={title}
      aria-label={title}
      aria-haspopup="dialog"
      aria-expanded={open}
      disabled={disabled}
      onMouseDown={(event) => {
        keepFocus(event);
        if (event.button === 0) onToggle(event.currentTarget, false);
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onToggle(event.currentTarget, true);
        }
      }}
    >
      {children}
    </button>
  );
}
