// Dragging a row of the side panel or a button of the tool bar onto the
// board: the dragged name follows the pointer (12 px right, 10 px down) and
// drops only over the board; released without moving it counts as a click.
import { useCallback, useRef } from 'react';

type Drop = ((point: { x: number; y: number }) => void) | null;

export function useRowDrag(overBoard: (x: number, y: number) => boolean) {
  const dragged = useRef(false);
  const latest = useRef(overBoard);
  latest.current = overBoard;
  return useCallback((name: string, drop: Drop, click: () => void) => ({
    onPointerDown: (event: React.PointerEvent) => {
      if (event.button !== 0 || !drop) return;
      const start = { x: event.clientX, y: event.clientY };
      let ghost: HTMLDivElement | null = null;
      dragged.current = false;
      const move = (e: PointerEvent) => {
        if (!ghost && Math.hypot(e.clientX - start.x, e.clientY - start.y) < 4) return;
        dragged.current = true;
        if (!ghost) {
          ghost = document.createElement('div');
          ghost.className = 'rm-drag-ghost';
          ghost.textContent = name;
          document.body.appendChild(ghost);
        }
        ghost.style.left = `${e.clientX + 12}px`;
        ghost.style.top = `${e.clientY + 10}px`;
      };
      const up = (e: PointerEvent) => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', up);
        ghost?.remove();
        if (ghost && latest.current(e.clientX, e.clientY)) drop({ x: e.clientX, y: e.clientY });
      };
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', up);
    },
    onClick: () => {
      if (dragged.current) {
        dragged.current = false;
        return;
      }
      click();
    },
  }), []);
}
