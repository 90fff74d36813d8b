// The map's data while the view is open: loaded from the core, changed only
// through edit operations with undo steps (grouped while one kind of edit
// goes on), and saved whole 400 ms after the last change. A save the core
// refused leaves the data unsaved: the next flush sends it again and
// reports the refusal while it stands, so nothing goes on as if it were kept.
import type { MapData } from './types';
import type { Edit } from './edits';

export const SAVE_DELAY_MS = 400;
export const GROUP_WINDOW_MS = 1500;
export const UNDO_LIMIT = 200;
export const DEFAULT_BACKGROUND = 'kraft';

export interface MapStoreBackend {
  load(): Promise<MapData>;
  save(data: MapData): Promise<unknown>;
  now?(): number;
}

export interface MapStoreOptions {
  readOnly: boolean;
  onSaved?: () => void;
  onError?: (text: string) => void;
}

/** The core's answer as the page keeps it: an absent background is kraft paper. */
export function fromCore(answer: MapData): MapData {
  const map = answer.map;
  return {
    map: {
      characters: map.characters ?? {},
      bends: map.bends ?? {},
      items: map.items ?? [],
      arrows: map.arrows ?? [],
      background: map.background || DEFAULT_BACKGROUND,
    },
    relationships: answer.relationships ?? [],
  };
}

export class MapStore {
  data: MapData | null = null;
  private undoStack: MapData[] = [];
  private redoStack: MapData[] = [];
  private lastGroup = '';
  private lastTime = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<void> = Promise.resolve();
  /** The value the core holds: the one loaded or last saved. */
  private stored: MapData | null = null;
  private refused: string | null = null;
  private firstRelationships = '';
  private loads = 0;
  private readonly listeners = new Set<() => void>();
  private version = 0;

  constructor(
    private readonly backend: MapStoreBackend,
    private options: MapStoreOptions,
  ) {}

  setOptions(options: MapStoreOptions): void {
    this.options = options;
  }

  private get readOnly() {
    return this.options.readOnly;
  }

  private now(): number {
    return this.backend.now?.() ?? Date.now();
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Moves with every new value or stack change. */
  getVersion = (): number => this.version;

  private emit(): void {
    this.version++;
    for (const listener of [...this.listeners]) listener();
  }

  get canUndo(): boolean {
    return !this.readOnly && this.undoStack.length > 0;
  }

  get canRedo(): boolean {
    return !this.readOnly && this.redoStack.length > 0;
  }

  /** The refusal of the last save while the data shown is not stored, or null. */
  get refusal(): string | null {
    return this.refused;
  }

  /** Whether the relationships differ from the ones first loaded in this visit. */
  relationshipsChanged(): boolean {
    return !!this.data && JSON.stringify(this.data.relationships) !== this.firstRelationships;
  }

  async load(): Promise<void> {
    const mine = ++this.loads;
    try {
      const answer = fromCore(await this.backend.load());
      if (mine !== this.loads) return;
      this.cancelTimer();
      if (!this.data) this.firstRelationships = JSON.stringify(answer.relationships);
      this.data = answer;
      this.stored = answer;
      this.refused = null;
      this.undoStack = [];
      this.redoStack = [];
      this.lastGroup = '';
      this.emit();
    } catch (reason) {
      if (mine === this.loads) this.options.onError?.(String(reason));
    }
  }

  change(edit: Edit, group = ''): void {
    if (this.readOnly || !this.data) return;
    const before = this.data;
    const after = edit(before);
    if (after === before) return;
    const now = this.now();
    const merge = group !== '' && group === this.lastGroup && now - this.lastTime < GROUP_WINDOW_MS;
    this.lastGroup = group;
    this.lastTime = now;
    if (!merge) {
      this.undoStack.push(before);
      if (this.undoStack.length > UNDO_LIMIT) this.undoStack.shift();
    }
    this.redoStack = [];
    this.become(after);
  }

  /** Applies without an undo step (automatic places, measured heights). */
  settle(edit: Edit): void {
    if (!this.data) return;
    const after = edit(this.data);
    if (after !== this.data) this.become(after);
  }

  undo(): void {
    if (this.readOnly || !this.data || !this.undoStack.length) return;
    this.redoStack.push(this.data);
    this.lastGroup = '';
    this.become(this.undoStack.pop()!);
  }

  redo(): void {
    if (this.readOnly || !this.data || !this.redoStack.length) return;
    this.undoStack.push(this.data);
    this.lastGroup = '';
    this.become(this.redoStack.pop()!);
  }

  private become(value: MapData): void {
    this.data = value;
    this.schedule();
    this.emit();
  }

  private cancelTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private schedule(): void {
    if (this.readOnly) return;
    this.cancelTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.startSave();
    }, SAVE_DELAY_MS);
  }

  private startSave(): void {
    const value = this.data;
    if (!value || this.readOnly) return;
    this.chain = this.chain.then(async () => {
      // A later save already sent this value, or a load replaced it.
      if (value === this.stored) return;
      try {
        await this.backend.save(value);
        this.stored = value;
        if (this.data === value) this.refused = null;
        this.options.onSaved?.();
      } catch (reason) {
        const text = String(reason);
        if (this.data === value) this.refused = text;
        this.options.onError?.(text);
      }
      this.emit();
    });
  }

  /**
   * Sends what is not yet stored at once and waits for every save started so
   * far. Rejects with the core's text when the data shown is still not stored.
   */
  async flush(): Promise<void> {
    if (this.readOnly || !this.data) return;
    this.cancelTimer();
    if (this.data !== this.stored) this.startSave();
    await this.chain;
    if (this.data !== this.stored && this.refused !== null) throw this.refused;
  }

  dispose(): void {
    this.cancelTimer();
    this.loads++;
    this.listeners.clear();
  }
}
