// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { guardNavigation } from './navigationGuard';

guardNavigation(window);

function dragEvent(type: string, types: string[]): DragEvent {
  const event = new Event(type, { bubbles: true, cancelable: true }) as DragEvent;
  const data = { types, dropEffect: 'copy', files: [] };
  Object.defineProperty(event, 'dataTransfer', { value: data });
  return event;
}

describe('the page never leaves itself', () => {
  it('refuses a file dropped where no view takes it', () => {
    const over = dragEvent('dragover', ['Files']);
    document.body.dispatchEvent(over);
    expect(over.defaultPrevented).toBe(true);
    expect(over.dataTransfer!.dropEffect).toBe('none');
    const drop = dragEvent('drop', ['Files']);
    document.body.dispatchEvent(drop);
    expect(drop.defaultPrevented).toBe(true);
  });

  it('leaves a drag that a view accepted alone', () => {
    const target = document.createElement('div');
    document.body.append(target);
    target.addEventListener('dragover', (event) => {
      event.preventDefault();
      (event as DragEvent).dataTransfer!.dropEffect = 'move';
    });
    const over = dragEvent('dragover', ['application/x-wrenmoor-binder']);
    target.dispatchEvent(over);
    expect(over.dataTransfer!.dropEffect).toBe('move');
  });

  it('does not follow a link', () => {
    const link = document.createElement('a');
    link.href = 'https://example.org/';
    document.body.append(link);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
  });
});
