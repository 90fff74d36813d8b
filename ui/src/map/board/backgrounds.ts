// The backgrounds the view options offer, by id with their shown names.
import { translate } from '../../i18n/i18n';

export const MAP_BACKGROUND_CHOICES: ReadonlyArray<{ id: string; name: () => string }> = [
  { id: 'kraft', name: () => translate('Kraft paper') },
  { id: 'paper', name: () => translate('White paper') },
  { id: 'dots', name: () => translate('Dots') },
  { id: 'grid', name: () => translate('Graph paper') },
  { id: 'cork', name: () => translate('Cork') },
  { id: 'night', name: () => translate('Night') },
];
