// What stands on the board: character cards, the join dots and size handles
// of a card or item, and the lines with their heads and labels.
import { memo, type CSSProperties } from 'react';
import { CharacterAvatar } from '../../characters/CharactersPanel';
import type { CharacterRow } from '../../characters/characters';
import { translate } from '../../i18n/i18n';
import { sameBox, type Box } from '../geometry/box';
import type { SceneLink } from '../geometry/scene';
import { dashOf, roleOf } from '../model/vocabulary';
import { LABEL_HEIGHT } from '../geometry/labels';

export const boxStyle = (box: Box): CSSProperties => ({ left: box.x, top: box.y, width: box.w, height: box.h });

const SIDES = ['top', 'right', 'bottom', 'left'] as const;

export function JoinDots({ id }: { id: string }) {
  return (
    <>
      {SIDES.map((side) => (
        <span key={side} className={`rm-join rm-join-${side}`} data-export-skip="" data-join={id} title={translate('Drag to join it to another')} />
      ))}
    </>
  );
}

export type Handle = 'nw' | 'ne' | 'sw' | 'se' | 'e' | 'w';

export function SizeHandles({ id, sidesOnly }: { id: string; sidesOnly: boolean }) {
  const handles: Handle[] = sidesOnly ? ['w', 'e'] : ['nw', 'ne', 'sw', 'se'];
  return (
    <>
      {handles.map((h) => (
        <span key={h} className={`rm-handle rm-handle-${h}`} data-handle={h} data-handle-of={id} />
      ))}
    </>
  );
}


// The board draws again on every hover, selection or edit; a card, line or
// label whose own look did not change is left as it is (the scene's boxes
// and links are new objects on every build, so they are compared by value).
type CardProps = { character: CharacterRow; box: Box; classes: string; joinable: boolean };

export const CharacterCard = memo(
  CharacterCardView,
  (a: CardProps, b: CardProps) => a.character === b.character && sameBox(a.box, b.box) && a.classes === b.classes && a.joinable === b.joinable,
);

function CharacterCardView({ character, box, classes, joinable }: CardProps) {
  const role = roleOf(character.role);
  return (
    <div className={'rm-node rm-card ' + classes} style={boxStyle(box)} data-node={character.id}>
      <div className="rm-card-portrait">
        <CharacterAvatar character={character} size={108} />
      </div>
      <div className="rm-card-name">{character.name}</div>
      {role && (
        <span className="rm-card-role" style={{ background: role.color }}>
          {translate(role.name)}
        </span>
      )}
      {joinable && <JoinDots id={character.id} />}
    </div>
  );
}

type LineProps = { link: SceneLink; stroke: string; classes: string };

const sameLine = (a: LineProps, b: LineProps) =>
  a.stroke === b.stroke && a.classes === b.classes && a.link.id === b.link.id && a.link.curve === b.link.curve && a.link.line === b.link.line && a.link.mutual === b.link.mutual;

/** A line with its heads, in its colour already mixed with the board's ink. */
export const LinePath = memo(LinePathView, sameLine);

function LinePathView({ link, stroke, classes }: LineProps) {
  if (!link.curve) return null;
  return (
    <g className={'rm-line ' + classes} data-line={link.id}>
      <path className="rm-line-band" d={link.curve.path} />
      <path className="rm-line-ink" d={link.curve.path} style={{ stroke }} strokeDasharray={dashOf(link.line)} strokeLinecap={link.line === 'dotted' ? 'round' : undefined} />
      <path className="rm-line-head" d={link.curve.head} style={{ fill: stroke }} />
      {link.mutual && <path className="rm-line-head" d={link.curve.tail} style={{ fill: stroke }} />}
    </g>
  );
}

export const LineLabel = memo(
  LineLabelView,
  (a: LineProps, b: LineProps) =>
    a.stroke === b.stroke &&
    a.classes === b.classes &&
    a.link.id === b.link.id &&
    a.link.text === b.link.text &&
    a.link.labelText === b.link.labelText &&
    a.link.labelWidth === b.link.labelWidth &&
    a.link.label?.x === b.link.label?.x &&
    a.link.label?.y === b.link.label?.y,
);

function LineLabelView({ link, stroke, classes }: LineProps) {
  if (!link.label || !link.text) return null;
  return (
    <div
      className={'rm-label ' + classes}
      data-line={link.id}
      style={{ left: link.label.x - link.labelWidth / 2, top: link.label.y - LABEL_HEIGHT / 2, width: link.labelWidth, height: LABEL_HEIGHT, borderColor: stroke }}
      title={link.text}
    >
      {link.labelText}
    </div>
  );
}
