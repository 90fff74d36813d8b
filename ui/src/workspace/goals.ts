// The writing goals shown in the status bar: read at start, again 1.5 s
// after a text push (one read for a burst of pushes), and whenever texts
// change behind the editors. A read that fails changes nothing.
import { useCallback, useEffect, useRef, useState } from 'react';
import { goalsApi } from '../api/api';
import type { WritingGoals } from '../api/types';
import { pomodoro } from '../composition/pomodoro';

export const GOALS_DELAY_MS = 1500;

export function useGoals() {
  const [goals, setGoals] = useState<WritingGoals | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const live = useRef(true);

  const refreshGoals = useCallback(() => {
    goalsApi.getWritingGoals().then(
      (reply) => {
        if (!reply || typeof reply !== 'object') return;
        pomodoro().setSessionWords(reply.session_added);
        if (live.current) setGoals(reply);
      },
      () => undefined,
    );
  }, []);

  const scheduleGoals = useCallback(() => {
    if (timer.current !== null) return;
    timer.current = setTimeout(() => {
      timer.current = null;
      refreshGoals();
    }, GOALS_DELAY_MS);
  }, [refreshGoals]);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
  }, []);

  return { goals, setGoals, refreshGoals, scheduleGoals };
}
