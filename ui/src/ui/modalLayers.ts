// The stack of what sits on top of the page: dialogs, and anything else that
// closes on Escape. Only the top layer hears Escape, and Tab keeps the focus
// inside the top dialog, so a dialog over another one closes alone and the
// keyboard never reaches what lies under it.
import type { TiptapEditorHTMLElement } from '@tiptap/core';

export interface Layer {
  /** From `nextLayerOrder` while rendering: later and inner layers lie above. */
  order: number;
  /** The dialog box that keeps the focus while it is the top box; null for a layer that only hears Escape. */
  box: () => HTMLElement | null;
  /** Runs on Escape while this is the top layer; null: Escape does nothing here. */
  escape: () => (() => void) | null;
  /** Where the focus returns when the layer closes. */
  returnTo?: FocusReturn;
}

/** The element that had the focus before a layer opened, and the one to use when it is gone by then. */
export interface FocusReturn {
  element: HTMLElement | null;
  fallback: HTMLElement | null;
}

const layers: Layer[] = [];
let lastOrder = 0;

/**
 * A layer's place in the stack, taken while its component renders: parents
 * render before their children and earlier screens before later ones, while
 * effects run children first, so the order of rendering is the one to keep.
 */
export function nextLayerOrder(): number {
  return ++lastOrder;
}

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable="true"]',
  '[tabindex]',
].join(',');

function shown(element: HTMLElement): boolean {
  // Not every engine the tests use lays pages out; those count all as shown.
  return typeof element.checkVisibility === 'function' ? element.checkVisibility({ visibilityProperty: true }) : true;
}

/** The elements inside `box` that Tab reaches, in document order. */
export function tabStops(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) => element.tabIndex >= 0 && !element.closest('[inert]') && shown(element),
  );
}

/** Where the focus goes when a dialog opens: the first field, else its enabled default button, else the first stop. */
export function initialFocus(box: HTMLElement): HTMLElement {
  const stops = tabStops(box);
  const field = stops.find((element) => element.matches('input, select, textarea, [role="option"]'));
  const primary = stops.find((element) => element.matches('button.primary'));
  return field ?? primary ?? stops[0] ?? box;
}

function trapBox(): HTMLElement | null {
  for (let i = layers.length - 1; i >= 0; i--) {
    const box = layers[i].box();
    if (box) return box;
  }
  return null;
}

/** Moves the focus to the next (or previous) tab stop of the box, round the end. */
export function cycleFocus(box: HTMLElement, backwards: boolean): void {
  const stops = tabStops(box);
  if (stops.length === 0) {
    box.focus();
    return;
  }
  const at = stops.indexOf(document.activeElement as HTMLElement);
  let next: number;
  if (at < 0) next = backwards ? stops.length - 1 : 0;
  else next = (at + (backwards ? stops.length - 1 : 1)) % stops.length;
  stops[next].focus();
}

function onKeyDown(event: KeyboardEvent) {
  if (event.defaultPrevented || layers.length === 0) return;
  if (event.key === 'Escape') {
    const action = layers[layers.length - 1].escape();
    if (action) {
      event.preventDefault();
      action();
    }
    return;
  }
  if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
    const box = trapBox();
    if (!box) return;
    event.preventDefault();
    cycleFocus(box, event.shiftKey);
  }
}

// Focus that lands outside the top dialog (a script, a click that the
// overlay did not catch) is brought back into it.
function onFocusIn(event: FocusEvent) {
  const box = trapBox();
  const target = event.target;
  if (box && target instanceof Node && !box.contains(target)) initialFocus(box).focus();
}

/** Puts a layer on top; the returned function takes it off again. */
export function openLayer(layer: Layer): () => void {
  if (layers.length === 0) {
    window.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
  }
  const above = layers.findIndex((other) => other.order > layer.order);
  layers.splice(above < 0 ? layers.length : above, 0, layer);
  return () => {
    const at = layers.indexOf(layer);
    if (at >= 0) layers.splice(at, 1);
    if (layers.length === 0) {
      window.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
    }
  };
}

/** Whether a dialog or another layer is open: page-wide keys then leave it alone. */
export function layerOpen(): boolean {
  return layers.length > 0;
}

/**
 * Where the focus should return when a layer opened now closes: the focused
 * element, or, when that goes away with a dialog that closes meanwhile (one
 * dialog handing over to the next), where that dialog would have returned it.
 */
export function focusReturn(): FocusReturn {
  const active = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  let fallback: HTMLElement | null = null;
  for (let i = layers.length - 1; i >= 0 && active; i--) {
    if (layers[i].box()?.contains(active)) {
      const outer = layers[i].returnTo;
      fallback = outer?.element?.isConnected ? outer.element : (outer?.fallback ?? null);
      break;
    }
  }
  return { element: active, fallback };
}

export function returnFocus(target: FocusReturn): void {
  for (const element of [target.element, target.fallback]) {
    if (element?.isConnected && element !== document.body) {
      giveFocus(element);
      return;
    }
  }
}

/**
 * Gives the focus back to an element. A text editor takes it through its own
 * view, which puts its caret back: focused as a plain element, WebKit puts the
 * caret at the start of the text, and the editor would take that in, so the
 * next words or an inserted picture went to the start.
 */
export function giveFocus(element: HTMLElement): void {
  const editor = (element as TiptapEditorHTMLElement).editor;
  if (editor && !editor.isDestroyed) editor.view.focus();
  else element.focus();
}
