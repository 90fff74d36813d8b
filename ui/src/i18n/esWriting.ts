// Spanish for the writing aids, pictures in the text, characters and
// sheets, and composition mode.
export const SPANISH_WRITING: Readonly<Record<string, string>> = {
  'Ctrl+click to open “{title}”': 'Ctrl+clic para abrir «{title}»',
  'No document is called “{title}”. Ctrl+click to create it.': 'Ningún documento se llama «{title}». Ctrl+clic para crearlo.',
  'No document is called “{title}”. Create it in Research?': 'Ningún documento se llama «{title}». ¿Crearlo en Investigación?',
  'Looking for suggestions…': 'Buscando sugerencias…',
  'No suggestions': 'No hay sugerencias',
  'Add “{word}” to Dictionary': 'Añadir «{word}» al diccionario',
  Ignore: 'Ignorar',
  'Link to document': 'Enlazar con un documento',
  '↑↓ choose · Enter insert · Esc close': '↑↓ elegir · Intro insertar · Esc cerrar',
  'No document called “{title}”. Close with ]] to link it anyway.':
    'Ningún documento se llama «{title}». Cierra con ]] para enlazarlo de todos modos.',
  'Joined {n} broken line into paragraphs.': 'Se unió {n} línea cortada en párrafos.',
  'Joined {n} broken lines into paragraphs.': 'Se unieron {n} líneas cortadas en párrafos.',
  'No lines cut at a fixed width were found.': 'No se encontraron líneas cortadas a un ancho fijo.',
};
