import { createContext } from 'react';

/** The project's scene-break design id; the empty text is the default design. */
export const SceneBreakDesignContext = createContext('');
