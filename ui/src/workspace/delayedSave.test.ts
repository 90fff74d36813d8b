import { afterEach, expect, it, vi } from 'vitest';
import { createDelayedSave } from './delayedSave';

afterEach(() => vi.useRealTimers());

it('a flush while the pause’s own send is on its way waits for it, and sends again what it refused', async () => {
  vi.useFakeTimers();
  const answers: { value: string; answer: (ok: boolean) => void }[] = [];
  const save = createDelayedSave<string>(300, (value) => new Promise((resolve, reject) => answers.push({ value, answer: (ok) => (ok ? resolve(null) : reject('refused')) })));
  save.schedule('43');
  await vi.advanceTimersByTimeAsync(300);
  expect(answers.map((a) => a.value)).toEqual(['43']);

  let flushed = false;
  const flush = save.flush().then(() => (flushed = true));
  await vi.advanceTimersByTimeAsync(0);
  expect(flushed).toBe(false);
  answers[0].answer(false);
  await vi.advanceTimersByTimeAsync(0);
  expect(answers.map((a) => a.value)).toEqual(['43', '43']);
  expect(flushed).toBe(false);
  answers[1].answer(true);
  await flush;
  expect(save.pending()).toBe(false);
  expect(save.refusal()).toBeNull();
});
