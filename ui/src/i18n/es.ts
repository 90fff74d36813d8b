// Spanish texts keyed by their exact English wording.
import { SPANISH_CATALOG } from './esCatalog';

export const SPANISH_PAGE: Readonly<Record<string, string>> = {
  'Start writing…': 'Empieza a escribir…',
  '{n} word': '{n} palabra',
  '{n} words': '{n} palabras',
  '{n}w': '{n} p',
  '{n} of {goal} ({pct}%)': '{n} de {goal} ({pct} %)',
  '{n} words a day to reach the goal by {deadline} ({days} days left)':
    '{n} palabras al día para alcanzar el objetivo el {deadline} (quedan {days} días)',
  'Ctrl+Alt+Enter now inserts “{name}”.': 'Ctrl+Alt+Enter inserta ahora «{name}».',
  'Replace the text of “{title}” with the snapshot “{snapshot}”?\n\nThe current text is kept as a new snapshot.':
    '¿Reemplazar el texto de «{title}» por la instantánea «{snapshot}»?\n\nEl texto actual se guarda como una instantánea nueva.',
  '2026-05-14 or Day 3': '2026-05-14 o Día 3',
  Pomodoro: 'Pomodoro',

  // Window and shell
  Minimize: 'Minimizar',
  Maximize: 'Maximizar',
  Restore: 'Restaurar',
  Close: 'Cerrar',
  'Your changes could not be saved': 'No se han podido guardar tus cambios',
  'Neither the project file nor a copy of it could be written: {error}':
    'No se ha podido escribir ni el archivo del proyecto ni una copia: {error}',
  'If you close now, what you wrote since the last save is lost. Free some space or keep working and try again.':
    'Si cierras ahora, se perderá lo que escribiste desde la última vez que se guardó. Libera espacio o sigue trabajando y vuelve a intentarlo.',
  'Keep working': 'Seguir trabajando',
  'Close without saving': 'Cerrar sin guardar',
  'No project is open. Create a new project or open an existing one to begin writing.':
    'No hay ningún proyecto abierto. Crea un proyecto nuevo o abre uno existente para empezar a escribir.',
  'New Project': 'Nuevo proyecto',
  Quit: 'Salir',
  'Close Project': 'Cerrar proyecto',
  'No connection to the Wrenmoor core.': 'No hay conexión con el núcleo de Wrenmoor.',
  'The core refused the request (HTTP {n}).': 'El núcleo rechazó la petición (HTTP {n}).',
  'Unreadable answer to {name}.': 'Respuesta ilegible a {name}.',
  'The image could not be read.': 'No se pudo leer la imagen.',
  'The image has no size.': 'La imagen no tiene tamaño.',

  // Start screen
  Templates: 'Plantillas',
  'No templates in this category.': 'No hay plantillas en esta categoría.',
  'Includes sample content': 'Incluye contenido de ejemplo',
  Empty: 'Vacía',
  Preview: 'Vista previa',
  'Starter Content': 'Contenido inicial',
  'This template creates sample documents you can edit or delete.':
    'Esta plantilla crea documentos de ejemplo que puedes editar o eliminar.',
  'This template creates an empty project structure.': 'Esta plantilla crea una estructura de proyecto vacía.',
  'Select a template to see its preview.': 'Selecciona una plantilla para ver su vista previa.',
  'Open Recent': 'Abrir reciente',
  'Open Existing File': 'Abrir archivo existente',
  'Import from Scrivener': 'Importar desde Scrivener',
  Cancel: 'Cancelar',
  Open: 'Abrir',
  '{n} template available': '{n} plantilla disponible',
  '{n} templates available': '{n} plantillas disponibles',
  'Failed to load categories: {error}': 'No se pudieron cargar las categorías: {error}',
  'Failed to load templates: {error}': 'No se pudieron cargar las plantillas: {error}',
  'Failed to open project: {error}': 'No se pudo abrir el proyecto: {error}',
  'Opened {name}': 'Abierto {name}',
  'Opening file dialog…': 'Abriendo el diálogo de archivos…',
  'Opening project…': 'Abriendo el proyecto…',
  'Project created.': 'Proyecto creado.',
  'Default folder for new projects': 'Carpeta predeterminada para proyectos nuevos',

  // New Project
  'Create New Project': 'Crear proyecto nuevo',
  Template: 'Plantilla',
  'Untitled Project': 'Proyecto sin título',
  'Project Name': 'Nombre del proyecto',
  'My Novel': 'Mi novela',
  Location: 'Ubicación',
  'C:\\Users\\you\\Documents\\Wrenmoor': 'C:\\Users\\tú\\Documentos\\Wrenmoor',
  Browse: 'Examinar',
  'Choose Project Location': 'Elegir la ubicación del proyecto',
  'The project will be saved as “{file}” in this folder.': 'El proyecto se guardará como «{file}» en esta carpeta.',
  'A project file with this name already exists in the chosen folder. Choose a different name or location.':
    'Ya existe un archivo de proyecto con este nombre en la carpeta elegida. Elige otro nombre u otra ubicación.',
  Author: 'Autor',
  'Your name (optional)': 'Tu nombre (opcional)',
  'Create Project': 'Crear proyecto',
  'Name cannot be empty.': 'El nombre no puede estar vacío.',
  'Name is too long (max 120 characters).': 'El nombre es demasiado largo (máximo 120 caracteres).',
  'Name contains illegal characters (\\ / : * ? " < > |).':
    'El nombre contiene caracteres no permitidos (\\ / : * ? " < > |).',
  'Please choose a directory.': 'Elige una carpeta.',

  // Import from Scrivener
  'Scrivener project': 'Proyecto de Scrivener',
  'Choose the .scriv folder': 'Elige la carpeta .scriv',
  'Choose…': 'Elegir…',
  'Scrivener 3, Scrivener 2 and Scrivener 1 for Windows. Your Scrivener project is only read, never changed.':
    'Scrivener 3, Scrivener 2 y Scrivener 1 para Windows. Tu proyecto de Scrivener solo se lee, nunca se modifica.',
  Import: 'Importar',
  'Importing…': 'Importando…',
  'Project imported': 'Proyecto importado',
  '{n} document imported': '{n} documento importado',
  '{n} documents imported': '{n} documentos importados',
  '{n} image': '{n} imagen',
  '{n} images': '{n} imágenes',
  'Texts, synopses, notes, labels, statuses, targets and dates came over. Fonts and indents now follow your writing format profile.':
    'Se han traído los textos, sinopsis, notas, etiquetas, estados, objetivos y fechas. Las fuentes y sangrías siguen ahora tu perfil de formato de escritura.',
  'Not copied (PDFs and other files)': 'No copiados (PDF y otros archivos)',
  'Each one has a note saying where the original file is in the Scrivener project.':
    'Cada uno tiene una nota que indica dónde está el archivo original en el proyecto de Scrivener.',
  'Not imported: snapshots, comments, keywords and compile settings. Your Scrivener project was not changed.':
    'No importado: instantáneas, comentarios, palabras clave y ajustes de compilación. Tu proyecto de Scrivener no se ha modificado.',
  'Start writing': 'Empezar a escribir',

  // Open Recent
  'Loading recent projects…': 'Cargando proyectos recientes…',
  'No recent projects yet.': 'Todavía no hay proyectos recientes.',
  Available: 'Disponible',
  Missing: 'No encontrado',
  'Locate…': 'Buscar…',
  'Find the file on this computer': 'Buscar el archivo en este equipo',
  'Remove from list': 'Quitar de la lista',

  // Open elsewhere
  'This project is open on {device}': 'Este proyecto está abierto en {device}',
  'Last activity: {when}.': 'Última actividad: {when}.',
  'If you write in both places at once, you may have to choose between versions later.':
    'Si escribes en los dos sitios a la vez, puede que luego tengas que elegir entre versiones.',
  'Open anyway': 'Abrir de todos modos',
  'This project is open in another Wrenmoor window on this computer':
    'Este proyecto está abierto en otra ventana de Wrenmoor en este equipo',
  'If you write in both windows, one of them will have to combine its changes with the other’s.':
    'Si escribes en las dos ventanas, una de ellas tendrá que combinar sus cambios con los de la otra.',
  'Open read-only': 'Abrir solo lectura',
  'The latest version is still syncing': 'La última versión aún se está sincronizando',
  'You saved this project on {device} {when}, but your cloud app has not brought that version to this computer yet.':
    'Guardaste este proyecto en {device} {when}, pero tu aplicación de la nube aún no ha traído esa versión a este equipo.',
  'Waiting for the new version…': 'Esperando la nueva versión…',
  'Open the version that is here': 'Abrir la versión que hay aquí',
  Wait: 'Esperar',
  'another computer': 'otro equipo',
  'OneDrive folder': 'Carpeta de OneDrive',
  'Google Drive folder': 'Carpeta de Google Drive',
  'Dropbox folder': 'Carpeta de Dropbox',
  'iCloud Drive folder': 'Carpeta de iCloud Drive',

  // Sync tip and cloud guide
  'Do you write on several computers?': '¿Escribes en varios equipos?',
  'Save your projects inside your OneDrive, Google Drive or Dropbox folder and open them on any computer with Wrenmoor.':
    'Guarda tus proyectos dentro de tu carpeta de OneDrive, Google Drive o Dropbox y ábrelos en cualquier equipo con Wrenmoor.',
  'Choose projects folder': 'Elegir carpeta de proyectos',
  'How do I set it up?': '¿Cómo lo configuro?',
  'Not now': 'Ahora no',
  'Write on several computers': 'Escribir en varios equipos',
  'Wrenmoor does not connect to your cloud account. It only saves files in the folder you choose; your OneDrive, Google Drive or Dropbox app uploads them and brings them to your other computers.':
    'Wrenmoor no se conecta a tu cuenta en la nube. Solo guarda archivos en la carpeta que elijas; tu aplicación de OneDrive, Google Drive o Dropbox los sube y los lleva a tus otros equipos.',
  'Close the project when you finish on one computer. If something does not match, Wrenmoor warns you and lets you choose, without losing anything.':
    'Cierra el proyecto cuando termines en un equipo. Si algo no coincide, Wrenmoor te avisa y te deja elegir, sin perder nada.',
  "Install “Google Drive for desktop” from Google's website.":
    'Instala «Google Drive para ordenadores» desde el sitio web de Google.',
  "Open it and sign in with your Google account — in Google's app, not in Wrenmoor.":
    'Ábrelo e inicia sesión con tu cuenta de Google, en la aplicación de Google, no en Wrenmoor.',
  'A new drive appears: “Google Drive (G:)” on Windows, or “Google Drive” in the Finder sidebar on a Mac.':
    'Aparece una unidad nueva: «Google Drive (G:)» en Windows, o «Google Drive» en la barra lateral del Finder en un Mac.',
  'Save your projects in a folder inside “My Drive”, for example My Drive\\Novels.':
    'Guarda tus proyectos en una carpeta dentro de «Mi unidad», por ejemplo Mi unidad\\Novelas.',
  'Recommended: right-click that folder → “Available offline”, so projects open quickly and without internet.':
    'Recomendado: clic derecho en esa carpeta → «Disponible sin conexión», para que los proyectos se abran rápido y sin internet.',
  'Repeat on your other computer with the same Google account.':
    'Repite en tu otro equipo con la misma cuenta de Google.',
  'OneDrive comes with Windows. Sign in to it with your Microsoft account (on a Mac, install the OneDrive app).':
    'OneDrive viene con Windows. Inicia sesión con tu cuenta de Microsoft (en un Mac, instala la aplicación de OneDrive).',
  'Save your projects in a folder inside OneDrive, for example OneDrive\\Novels.':
    'Guarda tus proyectos en una carpeta dentro de OneDrive, por ejemplo OneDrive\\Novelas.',
  'Recommended: right-click that folder → “Always keep on this device”.':
    'Recomendado: clic derecho en esa carpeta → «Mantener siempre en este dispositivo».',
  'Repeat on your other computer with the same Microsoft account.':
    'Repite en tu otro equipo con la misma cuenta de Microsoft.',
  'Install the Dropbox app and sign in to it.': 'Instala la aplicación de Dropbox e inicia sesión en ella.',
  'Save your projects in a folder inside Dropbox, for example Dropbox\\Novels.':
    'Guarda tus proyectos en una carpeta dentro de Dropbox, por ejemplo Dropbox\\Novelas.',
  'Recommended: right-click that folder → “Make available offline”.':
    'Recomendado: clic derecho en esa carpeta → «Disponible sin conexión».',
  'Repeat on your other computer with the same Dropbox account.':
    'Repite en tu otro equipo con la misma cuenta de Dropbox.',
  // Workspace: menus and toolbar
  File: 'Archivo',
  Edit: 'Edición',
  View: 'Ver',
  Documents: 'Documentos',
  Tools: 'Herramientas',
  Window: 'Ventana',
  Help: 'Ayuda',
  'Open Project…': 'Abrir proyecto…',
  'Import from Scrivener…': 'Importar de Scrivener…',
  Save: 'Guardar',
  'Save As…': 'Guardar como…',
  'Backups…': 'Copias de seguridad…',
  'Compile…': 'Compilar…',
  Exit: 'Salir',
  Undo: 'Deshacer',
  Redo: 'Rehacer',
  Cut: 'Cortar',
  Copy: 'Copiar',
  Paste: 'Pegar',
  'Select All': 'Seleccionar todo',
  'Find…': 'Buscar…',
  'Find and Replace…': 'Buscar y reemplazar…',
  'Search Project…': 'Buscar en el proyecto…',
  'Add Comment': 'Añadir comentario',
  'Join Broken Lines': 'Unir líneas cortadas',
  'Hide Binder': 'Ocultar archivador',
  'Show Binder': 'Mostrar archivador',
  'Composition Mode': 'Modo composición',
  '✓ Typewriter Mode': '✓ Modo máquina de escribir',
  'Typewriter Mode': 'Modo máquina de escribir',
  'Zoom In': 'Acercar',
  'Zoom Out': 'Alejar',
  'Reset Zoom': 'Restablecer zoom',
  'Reset Layout': 'Restablecer disposición',
  'Take Snapshot': 'Tomar instantánea',
  'Word Count': 'Recuento de palabras',
  'Project Statistics': 'Estadísticas del proyecto',
  'Keyboard Shortcuts': 'Atajos de teclado',
  'About Wrenmoor': 'Acerca de Wrenmoor',
  'Main toolbar': 'Barra de herramientas principal',
  'Open Project (Ctrl+O)': 'Abrir proyecto (Ctrl+O)',
  'Save (Ctrl+S)': 'Guardar (Ctrl+S)',
  'New Document (Ctrl+N)': 'Nuevo documento (Ctrl+N)',
  'New Document': 'Nuevo documento',
  'New Folder': 'Nueva carpeta',
  'Undo (Ctrl+Z)': 'Deshacer (Ctrl+Z)',
  'Redo (Ctrl+Y)': 'Rehacer (Ctrl+Y)',
  'Cut (Ctrl+X)': 'Cortar (Ctrl+X)',
  'Copy (Ctrl+C)': 'Copiar (Ctrl+C)',
  'Paste (Ctrl+V)': 'Pegar (Ctrl+V)',
  'No suitable parent folder. Select a folder first.': 'No hay una carpeta adecuada. Selecciona primero una carpeta.',
  'Save Project As': 'Guardar proyecto como',
  copy: 'copia',
  Project: 'Proyecto',
  'Saved as new project': 'Guardado como proyecto nuevo',
  'Typewriter mode on': 'Modo máquina de escribir activado',
  'Typewriter mode off': 'Modo máquina de escribir desactivado',
  'Double-click the document title (or a binder row) to rename.':
    'Haz doble clic en el título del documento (o en una fila del archivador) para cambiarle el nombre.',
  'Delete permanently? This cannot be undone.': '¿Eliminar definitivamente? No se puede deshacer.',
  'Wrenmoor 0.1.0 — a desktop writing application.': 'Wrenmoor 0.1.0 — una aplicación de escritura de escritorio.',
  'Ctrl+S save · Ctrl+N new doc · Ctrl+F find · Ctrl+B/I/U format · Ctrl+Alt+Enter scene break · Ctrl+Shift+B/I panels · Ctrl+Shift+G relationship map · Ctrl+Shift+P compile · F11 composition · Ctrl+, preferences.':
    'Ctrl+S guardar · Ctrl+N documento nuevo · Ctrl+F buscar · Ctrl+B/I/U formato · Ctrl+Alt+Enter separador de escena · Ctrl+Shift+B/I paneles · Ctrl+Shift+G mapa de relaciones · Ctrl+Shift+P compilar · F11 composición · Ctrl+, preferencias.',
  '{words} words in manuscript · {items} items in binder.': '{words} palabras en el manuscrito · {items} elementos en el archivador.',
  'The clipboard could not be read here. Press Ctrl+V to paste.': 'No se pudo leer el portapapeles. Pulsa Ctrl+V para pegar.',

  // Workspace: frame, status bar and saving
  'Loading project…': 'Cargando el proyecto…',
  'Loading…': 'Cargando…',
  'Drag to resize · double-click to restore': 'Arrastra para cambiar el tamaño · doble clic para restablecer',
  Typewriter: 'Máquina de escribir',
  'Typewriter mode: keep the current line in the middle (Ctrl+Shift+T)':
    'Modo máquina de escribir: mantiene la línea actual en el centro (Ctrl+Shift+T)',
  '{n} words — {title}': '{n} palabras — {title}',
  '{words} words in manuscript · {items} items': '{words} palabras en el manuscrito · {items} elementos',
  'Session {n}': 'Sesión {n}',
  'This session: {n} words written of {goal}. Click for project targets.':
    'Esta sesión: {n} palabras escritas de {goal}. Haz clic para ver los objetivos del proyecto.',
  'This session: {n} words written. Click for project targets.':
    'Esta sesión: {n} palabras escritas. Haz clic para ver los objetivos del proyecto.',
  'Manuscript {n} / {goal}': 'Manuscrito {n} / {goal}',
  'Manuscript goal. Click for project targets.': 'Objetivo del manuscrito. Haz clic para ver los objetivos del proyecto.',
  '{n}/day': '{n}/día',
  'Unsaved changes': 'Cambios sin guardar',
  'Also open on {device}': 'También abierto en {device}',
  'Writing on both at once may mean choosing between versions later.':
    'Escribir en los dos a la vez puede obligarte a elegir entre versiones más tarde.',
  'Your cloud app copies this folder to your other computers.': 'Tu aplicación de la nube copia esta carpeta a tus otros equipos.',
  'This folder is not synced: the project is only on this computer.':
    'Esta carpeta no se sincroniza: el proyecto solo está en este equipo.',
  'Only on this computer': 'Solo en este equipo',
  'Project saved': 'Proyecto guardado',
  Autosaved: 'Guardado automáticamente',
  'Backup restored.': 'Copia de seguridad restaurada.',
  Backups: 'Copias de seguridad',
  'There are no backups of this project on this computer yet.': 'Todavía no hay copias de seguridad de este proyecto en este equipo.',
  'Replace the project with the backup from {date}?': '¿Reemplazar el proyecto por la copia de seguridad del {date}?',
  "These backups are kept only on this computer. For versions saved on another computer, use your cloud's version history (right-click the file → Version history).":
    'Estas copias de seguridad solo se guardan en este equipo. Para versiones guardadas en otro equipo, usa el historial de versiones de tu nube (clic derecho en el archivo → Historial de versiones).',
  'Read-only': 'Solo lectura',
  'This project is open on {device}. Changes saved there appear here.':
    'Este proyecto está abierto en {device}. Los cambios guardados allí aparecen aquí.',
  'Opened read-only. Changes saved on the other computer appear here.':
    'Abierto en solo lectura. Los cambios guardados en el otro equipo aparecen aquí.',
  'Edit anyway': 'Editar de todos modos',
  '{device} saved a newer version of this project.': '{device} guardó una versión más reciente de este proyecto.',
  Reload: 'Recargar',
  'Updated with changes from {device} ({titles})': 'Actualizado con cambios de {device} ({titles})',
  'Updated from {device}': 'Actualizado desde {device}',
  'Combined the changes from both versions.': 'Se combinaron los cambios de ambas versiones.',
  'Move the copy “{name}” to the recycle bin?': '¿Mover la copia «{name}» a la papelera de reciclaje?',
  'You can edit the project on this computer.': 'Puedes editar el proyecto en este equipo.',

  // Binder and editor panes
  Binder: 'Archivador',
  Manuscript: 'Manuscrito',
  Research: 'Investigación',
  Trash: 'Papelera',
  Refresh: 'Actualizar',
  Title: 'Título',
  'Label: {name}': 'Etiqueta: {name}',
  'Status: {name}': 'Estado: {name}',
  'Select a document to begin writing.': 'Selecciona un documento para empezar a escribir.',
  'Document actions': 'Acciones del documento',
  Rename: 'Cambiar nombre',
  Duplicate: 'Duplicar',
  'Move to Trash': 'Mover a la papelera',
  'Delete Permanently': 'Eliminar definitivamente',
  '{n} of {goal} words': '{n} de {goal} palabras',
  Text: 'Texto',
  Scrivenings: 'Scrivenings',
  Corkboard: 'Tablero de corcho',
  Outliner: 'Esquema',
  'Composition mode is open.': 'El modo composición está abierto.',
  'Open this document on its own': 'Abrir este documento por separado',
  'read-only, open in the other pane': 'solo lectura, abierto en el otro panel',
  'There are no documents here yet. Add some in the binder or on the corkboard.':
    'Todavía no hay documentos aquí. Añade algunos en el archivador o en el tablero de corcho.',
  'This text could not be opened for editing. It is shown read-only and will not be changed.':
    'Este texto no se pudo abrir para editarlo. Se muestra en solo lectura y no se modificará.',
  'This part of the text cannot be shown here; it is kept as it is.': 'Esta parte del texto no se puede mostrar aquí; se conserva tal cual.',
};

export const SPANISH_TABLE: Readonly<Record<string, string>> = { ...SPANISH_CATALOG, ...SPANISH_PAGE };
