// The workspace's tool dialogs, one open at a time, each opened by its action.
import type { WritingGoals } from '../api/types';
import { isRootKind, rowById } from '../binder/binderModel';
import { CompileDialog } from '../dialogs/CompileDialog';
import { FindReplaceDialog } from '../dialogs/FindReplaceDialog';
import { PreferencesDialog } from '../dialogs/PreferencesDialog';
import { SpellingDialog } from '../dialogs/SpellingDialog';
import { TimelineView } from '../dialogs/TimelineView';
import { translate, translatePlural } from '../i18n/i18n';
import type { EditorRegistry } from './editorRegistry';
import { ProjectTargetsDialog } from '../dialogs/ProjectTargetsDialog';
import { WritingStatsDialog } from '../dialogs/WritingStatsDialog';
import type { ProjectState } from './projectState';

export type ToolDialog = 'targets' | 'stats' | 'find' | 'spelling' | 'timeline' | 'compile' | 'preferences';

export function ToolDialogs({
  open,
  onClose,
  state,
  registry,
  setGoals,
  textReplaced,
}: {
  open: ToolDialog | null;
  onClose: () => void;
  state: ProjectState;
  registry: EditorRegistry;
  textReplaced: () => void;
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
    case 'find': {
      const row = rowById(state.binder, state.selectedId);
      const current = row && row.kind !== 'folder' && !isRootKind(row.kind) ? { id: row.id, title: row.title } : null;
      return (
        <FindReplaceDialog
          current={current}
          flushEditors={() => registry.flushAll()}
          openDocument={(id) => state.selectDoc(id, rowById(state.binder, id)?.kind ?? 'document')}
          onClose={onClose}
          onError={state.setError}
          onReplaced={(count, documents) => {
            void state.refresh();
            textReplaced();
            state.setStatus(
              `${translatePlural(count, 'Replaced {n} match', 'Replaced {n} matches')} ${translatePlural(documents.length, 'in {n} document.', 'in {n} documents.')}`,
            );
          }}
        />
      );
    }
    case 'spelling':
      return <SpellingDialog onClose={onClose} onError={state.setError} onChanged={() => state.setDirty(true)} />;
    case 'timeline':
      return (
        <TimelineView
          binder={state.binder}
          currentId={state.selectedId}
          openDocument={(id) => {
            onClose();
            state.selectDoc(id, rowById(state.binder, id)?.kind ?? 'document');
          }}
          onClose={onClose}
          onError={state.setError}
        />
      );
    case 'compile':
      return (
        <CompileDialog
          binder={state.binder}
          projectName={state.project?.name ?? ''}
          projectAuthor={state.project?.author ?? ''}
          onClose={onClose}
          onError={state.setError}
          onCompiled={(path) => state.setStatus(translate('Compiled to {path}', { path }))}
        />
      );
    case 'preferences':
      return <PreferencesDialog onClose={onClose} onError={state.setError} onSaved={() => state.setStatus(translate('Preferences saved'))} />;
    default:
      return null;
  }
}
