/** The three screens the window shows: the start screen, the welcome screen and the workspace. */
export type Screen = 'templates' | 'workspace' | 'welcome';
