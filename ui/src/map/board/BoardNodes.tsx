// What stands on the board: character cards, the join dots and size handles
// of a card or item, and the lines with their heads and labels.
import type { CSSProperties } from 'react';
import { CharacterAvatar } from '../../characters/CharactersPanel';
import type { CharacterRow } from '../../characters/characters';
import { translate } from '../../i18n/i18n';
import type { Box } from '../geometry/box';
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

export function CharacterCard({ character, box, classes, joinable }: { character: CharacterRow; box: Box; classes: string; joinable: boolean }) {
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

/** A line with its heads, in its colour already mixed with the board's ink. */
export function LinePath({ link, stroke, classes }: { link: SceneLink; stroke: string; classes: string }) {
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

export function LineLabel({ link, stroke, classes }: { link: SceneLink; stroke: string; classes: string }) {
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
