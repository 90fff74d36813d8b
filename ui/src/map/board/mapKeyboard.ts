// The map's keys, on the window while the map is open (the workspace's own
// are off then); nothing while a dialog is open. Ctrl means Ctrl or Cmd.
import { useEffect, useRef } from 'react';
import { layerOpen } from '../../ui/modalLayers';
import type { Tool } from './pointerInput';

export interface MapKeyActions {
  locked: boolean;
  hasSelection: boolean;
  writing: boolean;
  save(): void;
  find(): void;
  close(): void;
  focusBoard(): void;
  clearSelection(): void;
  setTool(tool: Tool): void;
  holdSpace(held: boolean): void;
  fitAll(): void;
  zoom(factor: number): void;
  selectAll(): void;
  undo(): void;
  redo(): void;
  duplicate(): void;
  deleteSelection(): void;
  nudge(dx: number, dy: number): void;
  addNew(kind: 'note' | 'text'): void;
}

const inField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (/^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName) || target.isContentEditable);

const TOOLS: Record<string, Tool> = { h: 'hand', v: 'select', p: 'draw', e: 'erase' };

export function useMapKeyboard(actions: MapKeyActions): void {
  const latest = useRef(actions);
  latest.current = actions;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (layerOpen() || event.defaultPrevented) return;
      const a = latest.current;
      const ctrl = event.ctrlKey || event.metaKey;
      const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      const take = () => {
        event.preventDefault();
        event.stopPropagation();
      };
      if (ctrl && !event.altKey) {
        if (key === 's' && !event.shiftKey) return take(), a.save();
        if (key === 'f' && !event.shiftKey) return take(), a.find();
        if (key === 'g' && event.shiftKey) return take(), a.close();
      }
      if (inField(event.target)) {
        if (event.key === 'Escape' && !a.writing) {
          take();
          a.focusBoard();
        }
        return;
      }
      if (event.key === 'Escape') {
        take();
        if (a.hasSelection) a.clearSelection();
        else a.setTool('hand');
        return;
      }
      if (ctrl && !event.altKey) {
        if (key === '0') return take(), a.fitAll();
        if (key === '+' || key === '=') return take(), a.zoom(1.25);
        if (key === '-') return take(), a.zoom(0.8);
        if (key === 'a') return take(), a.selectAll();
        if (a.locked) return;
        if (key === 'z') return take(), event.shiftKey ? a.redo() : a.undo();
        if (key === 'y') return take(), a.redo();
        if (key === 'd') return take(), a.duplicate();
        return;
      }
      if (event.altKey) return;
      if (event.key === ' ' && !(event.target instanceof HTMLButtonElement)) {
        take();
        if (!event.repeat) a.holdSpace(true);
        return;
      }
      if (key === '0') return take(), a.fitAll();
      if (key === '+' || key === '=') return take(), a.zoom(1.25);
      if (key === '-') return take(), a.zoom(0.8);
      if (a.locked) return;
      if (event.key === 'Delete' || event.key === 'Backspace') return take(), a.deleteSelection();
      const arrows: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
      if (arrows[event.key]) {
        take();
        const step = event.shiftKey ? 20 : 2;
        a.nudge(arrows[event.key][0] * step, arrows[event.key][1] * step);
        return;
      }
      if (event.repeat || event.shiftKey) return;
      if (TOOLS[key]) return take(), a.setTool(TOOLS[key]);
      if (key === 'n') return take(), a.addNew('note');
      if (key === 't') return take(), a.addNew('text');
    };
    const onKeyUp = (event: KeyboardEvent) => {
      if (event.key === ' ') latest.current.holdSpace(false);
    };
    const onBlur = () => latest.current.holdSpace(false);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', onBlur);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('keyup', onKeyUp);
      window.removeEventListener('blur', onBlur);
    };
  }, []);
}
