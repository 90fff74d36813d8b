// Clicks on scene breaks in editable texts, reported to whoever shows the
// popover (one listener: the workspace's).
import type { Editor } from '@tiptap/core';

export interface SceneBreakClick {
  editor: Editor;
  pos: number;
  box: DOMRect;
}

let listener: ((click: SceneBreakClick) => void) | null = null;

export function onSceneBreakClick(next: ((click: SceneBreakClick) => void) | null): void {
  listener = next;
}

export function reportSceneBreakClick(click: SceneBreakClick): void {
  listener?.(click);
}
