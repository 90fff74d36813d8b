// The workspace's tool dialogs, one open at a time, each opened by its action.
import type { WritingGoals } from '../api/types';
import { ProjectTargetsDialog } from '../dialogs/ProjectTargetsDialog';
import { WritingStatsDialog } from '../dialogs/WritingStatsDialog';
import type { ProjectState } from './projectState';

export type ToolDialog = 'targets' | 'stats';

export function ToolDialogs({
  open,
  onClose,
  state,
  setGoals,
}: {
  open: ToolDialog | null;
  onClose: () => void;
  state: ProjectState;
  setGoals: (goals: WritingGoals) => void;
}) {
  switch (open) {
    case 'targets':
      return (
        <ProjectTargetsDialog
          onClose={onClose}
          onError={state.setError}
          onChanged={(goals) => {
            setGoals(goals);
            state.setDirty(true);
          }}
        />
      );
    case 'stats':
      return <WritingStatsDialog onClose={onClose} onError={state.setError} />;
    default:
      return null;
  }
}
