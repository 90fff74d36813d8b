import { useContext, useState } from 'react';
import type { OpenedProject } from '../api/types';
import { LanguageContext } from '../i18n/i18n';
import { TemplatesScreen } from '../start/TemplatesScreen';
import { Workspace } from '../workspace/Workspace';
import type { Screen } from './screens';
import { WelcomeScreen } from './WelcomeScreen';


export function ScreenSwitch() {
  useContext(LanguageContext);
  const [screen, setScreen] = useState<Screen>('templates');
  const [startImport, setStartImport] = useState(false);
  const [opened, setOpened] = useState<OpenedProject | null>(null);

  if (screen === 'workspace') {
    return (
      <Workspace
        opened={opened}
        onBackToStart={(reason) => {
          setStartImport(reason === 'import');
          setScreen('templates');
        }}
      />
    );
  }
  if (screen === 'welcome') return <WelcomeScreen setScreen={setScreen} />;
  return (
    <TemplatesScreen
      startImport={startImport}
      onOpened={(project) => {
        setOpened(project);
        setStartImport(false);
        setScreen('workspace');
      }}
      onCancel={() => {
        setStartImport(false);
        setScreen('welcome');
      }}
    />
  );
}
