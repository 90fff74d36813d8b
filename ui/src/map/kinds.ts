// The kinds of relationship between two characters: a name, a colour and
// suggested wordings. The sheet panel and the relationship map read them.
import { translate } from '../i18n/i18n';
import type { Relationship } from './model/types';

export interface KindSuggestion {
  /** What `from` is to `to` (English; translate before showing or storing). */
  label: string;
  /** What `to` is to `from`; absent when the same word serves both sides. */
  back?: string;
  /** The wording makes the relation one-way. */
  oneWay?: boolean;
}

export interface RelationshipKind {
  id: string;
  name: string;
  color: string;
  suggestions: readonly KindSuggestion[];
}

const both = (label: string, back?: string): KindSuggestion => (back ? { label, back } : { label });
const oneWay = (label: string): KindSuggestion => ({ label, oneWay: true });

export const RELATIONSHIP_KINDS: readonly RelationshipKind[] = [
  {
    id: 'family', name: 'Family', color: '#a3672f',
    suggestions: [
      both('Parent', 'Child'), both('Sibling'), both('Twin'), both('Grandparent', 'Grandchild'),
      both('Uncle or aunt', 'Nephew or niece'), both('Cousin'), both('Guardian', 'Ward'), both('In-laws'),
      both('Same bloodline'),
    ],
  },
  {
    id: 'love', name: 'Love', color: '#cf4379',
    suggestions: [
      both('Spouse'), both('Partner'), both('Betrothed'), both('Lover'), both('Forbidden love'),
      both('Former partner'), oneWay('In love with'),
    ],
  },
  {
    id: 'friendship', name: 'Friendship', color: '#4d9447',
    suggestions: [both('Best friend'), both('Friend'), both('Childhood friend'), both('Acquaintance')],
  },
  {
    id: 'alliance', name: 'Alliance', color: '#2f86c1',
    suggestions: [
      both('Ally'), both('Sworn ally'), both('Same faction'), both('Protector', 'Protected'),
      oneWay('Saved the life of'), oneWay('Owes a favour to'),
    ],
  },
  {
    id: 'conflict', name: 'Conflict', color: '#d23f31',
    suggestions: [
      both('Enemy'), both('Sworn enemy'), both('Rival'), both('Pursuer', 'Pursued'), oneWay('Betrayed'),
      oneWay('Wants revenge on'), oneWay('Killed'),
    ],
  },
  {
    id: 'guidance', name: 'Guidance', color: '#8b3fb0',
    suggestions: [
      both('Mentor', 'Student'), both('Adviser', 'Advised'), both('Priest', 'Devotee'), both('Healer', 'Healed'),
    ],
  },
  {
    id: 'power', name: 'Work and power', color: '#a37c12',
    suggestions: [both('Colleague'), both('Boss', 'Employee'), both('Master', 'Servant'), both('Leader', 'Follower')],
  },
  {
    id: 'secret', name: 'Secrets', color: '#4d5f7a',
    suggestions: [
      both('Informant', 'Contact'), oneWay('Spies on'), oneWay('Blackmails'), oneWay('Hides something from'),
      oneWay('Knows the secret of'), both('Same person'),
    ],
  },
  { id: 'other', name: 'Other', color: '#7a7266', suggestions: [] },
];

const OTHER = RELATIONSHIP_KINDS[RELATIONSHIP_KINDS.length - 1];
const BY_ID = new Map(RELATIONSHIP_KINDS.map((k) => [k.id, k]));

/** The kind of an id; an empty or unknown id is "other". */
export function kindOf(id: string | null | undefined): RelationshipKind {
  return (id && BY_ID.get(id)) || OTHER;
}

/** The kind id as the map counts it: an empty or unknown id is "other". */
export function kindIdOf(id: string | null | undefined): string {
  return kindOf(id).id;
}

/** A relationship's colour: its own, else its kind's. */
export function relationshipColour(rel: Pick<Relationship, 'color' | 'kind'>): string {
  return rel.color || kindOf(rel.kind).color;
}

/** The translated name of a kind. */
export function kindName(id: string | null | undefined): string {
  return translate(kindOf(id).name);
}

/**
 * The text on a relationship's line: its label, else the name of a kind
 * other than "other"; a mutual one with a reverse shows both around "⇄".
 */
export function lineText(rel: Pick<Relationship, 'label' | 'back' | 'mutual' | 'kind'>): string {
  const kind = BY_ID.get(rel.kind);
  const text = rel.label || (kind && kind.id !== 'other' ? translate(kind.name) : '');
  if (!rel.mutual || !rel.back) return text;
  return [text, '⇄', rel.back].filter(Boolean).join(' ');
}
