// Spanish texts of the relationship map's view, backgrounds and picture export, keyed by their exact English wording.
export const SPANISH_MAP_VIEW: Readonly<Record<string, string>> = {
  'Zoom in': 'Acercar',
  'Zoom out': 'Alejar',
  'Actual size': 'Tamaño real',
  'See the whole map': 'Ver todo el mapa',
  'Lock the map': 'Bloquear el mapa',
  'Unlock the map': 'Desbloquear el mapa',
  Overview: 'Vista general',

  'Kraft paper': 'Papel kraft',
  'White paper': 'Papel blanco',
  Dots: 'Puntos',
  'Graph paper': 'Papel cuadriculado',
  Cork: 'Corcho',
  Night: 'Noche',

  'Relationship map': 'Mapa de relaciones',
  'Drawing the map…': 'Dibujando el mapa…',
  'Saved to {path}': 'Guardado en {path}',
  'The map could not be drawn.': 'No se pudo dibujar el mapa.',
};
