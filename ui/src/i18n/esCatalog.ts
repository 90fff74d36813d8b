// Spanish for the texts the core sends in English: template categories, the
// template catalogue and the writing-format profiles.
export const SPANISH_CATALOG: Readonly<Record<string, string>> = {
  'Getting Started': 'Primeros pasos',
  'Templates and sample projects that introduce Wrenmoor.': 'Plantillas y proyectos de ejemplo para conocer Wrenmoor.',
  All: 'Todas',
  'Every template available in Wrenmoor.': 'Todas las plantillas disponibles en Wrenmoor.',
  Blank: 'En blanco',
  'A single empty project with no preset structure.': 'Un único proyecto vacío sin estructura predefinida.',
  Fiction: 'Ficción',
  'Templates for novels, novellas, short stories and series.': 'Plantillas para novelas, novelas cortas, relatos y series.',
  'Non-Fiction': 'No ficción',
  'Templates for essays, theses, biographies, reports and more.': 'Plantillas para ensayos, tesis, biografías, informes y más.',
  Scriptwriting: 'Guion',
  'Templates for screenplays, stage plays, TV scripts and audio.':
    'Plantillas para guiones de cine, obras de teatro, guiones de televisión y audio.',
  Miscellaneous: 'Varios',
  'Journals, notebooks, collections, documentation and custom.':
    'Diarios, cuadernos, colecciones, documentación y proyectos personalizados.',

  'A guided tour of Wrenmoor with sample chapters.': 'Una visita guiada por Wrenmoor con capítulos de ejemplo.',
  'Walks you through the binder, the editor, the inspector and the corkboard using a small sample manuscript. Recommended for first-time users.':
    'Te guía por el archivador, el editor, el inspector y el tablero de corcho con un pequeño manuscrito de ejemplo. Recomendado para quien empieza.',
  'Writing Basics': 'Nociones de escritura',
  'A minimal project that demonstrates chapters and notes.': 'Un proyecto mínimo que muestra capítulos y notas.',
  'Three short chapters and a Research note. Perfect for trying out the editor without committing to a full template.':
    'Tres capítulos cortos y una nota de investigación. Perfecto para probar el editor sin comprometerse con una plantilla completa.',
  'Research and Notes': 'Investigación y notas',
  'A project focused on the Research folder.': 'Un proyecto centrado en la carpeta de investigación.',
  'Shows how to collect notes, references and clippings alongside a manuscript.':
    'Muestra cómo reunir notas, referencias y recortes junto a un manuscrito.',
  'Project Organization': 'Organización del proyecto',
  'Demonstrates parts, chapters and scenes.': 'Muestra partes, capítulos y escenas.',
  'A two-part structure with chapters and scenes under each part. Useful for understanding how the binder nests documents.':
    'Una estructura en dos partes con capítulos y escenas en cada una. Útil para entender cómo el archivador anida los documentos.',
  'A completely empty project.': 'Un proyecto completamente vacío.',
  'Starts with an empty Manuscript, an empty Research folder and an empty Trash. Add your own documents and folders freely.':
    'Empieza con un manuscrito vacío, una carpeta de investigación vacía y una papelera vacía. Añade tus propios documentos y carpetas libremente.',
  Novel: 'Novela',
  'Chapters and scenes for a standalone novel.': 'Capítulos y escenas para una novela independiente.',
  'Manuscript contains a Chapters folder with three starter chapters, each holding a scene. Research folder includes Characters, Settings and Plot notes.':
    'El manuscrito contiene una carpeta de capítulos con tres capítulos iniciales, cada uno con una escena. La carpeta de investigación incluye notas de personajes, escenarios y trama.',
  'Novel with Parts': 'Novela por partes',
  'A novel structured into Parts, each with chapters.': 'Una novela dividida en partes, cada una con capítulos.',
  'Two Parts, each containing a Chapters folder with starter chapters. Useful for longer works divided into movements.':
    'Dos partes, cada una con una carpeta de capítulos iniciales. Útil para obras largas divididas en movimientos.',
  'Short Story': 'Relato',
  'A single-document manuscript for short works.': 'Un manuscrito de un solo documento para obras breves.',
  'One document under Manuscript, plus a minimal Research folder. Ideal for stories under ~7,500 words.':
    'Un documento en el manuscrito y una carpeta de investigación mínima. Ideal para relatos de menos de ~7.500 palabras.',
  Series: 'Serie',
  'A series bible with one book folder per volume.': 'Una biblia de la serie con una carpeta de libro por volumen.',
  'Manuscript contains a Book folder per volume. Research holds a Series Bible document for continuity tracking.':
    'El manuscrito contiene una carpeta de libro por volumen. La investigación guarda un documento de biblia de la serie para seguir la continuidad.',
  'Fantasy Novel': 'Novela fantástica',
  'Novel template with world-building research sections.': 'Plantilla de novela con secciones de investigación para crear el mundo.',
  'Chapters plus dedicated Research folders for World, Magic System, Characters and Timeline.':
    'Capítulos y carpetas de investigación propias para el mundo, el sistema de magia, los personajes y la cronología.',
  'Mystery or Thriller': 'Misterio o suspense',
  'Novel template with clues and timeline research.': 'Plantilla de novela con investigación de pistas y cronología.',
  'Chapters plus Research folders for Suspects, Clues, Red Herrings and a Timeline.':
    'Capítulos y carpetas de investigación para sospechosos, pistas, pistas falsas y una cronología.',
  'Character-Driven Fiction': 'Ficción de personajes',
  'Novel template centred on character arcs.': 'Plantilla de novela centrada en los arcos de los personajes.',
  'Chapters plus Research folders for Character Arcs, Relationships and Voice.':
    'Capítulos y carpetas de investigación para arcos de personajes, relaciones y voz.',
  'General Non-Fiction': 'No ficción general',
  'Introduction, chapters and conclusion.': 'Introducción, capítulos y conclusión.',
  'Manuscript has Introduction, Chapters folder and Conclusion. Research has Sources and Notes.':
    'El manuscrito tiene introducción, carpeta de capítulos y conclusión. La investigación tiene fuentes y notas.',
  'Research Project': 'Proyecto de investigación',
  'Heavy on research, light on structure.': 'Mucha investigación y poca estructura.',
  'Manuscript has a single Overview document. Research is pre-populated with Literature Review, Methodology, Data and References.':
    'El manuscrito tiene un único documento de visión general. La investigación viene con revisión bibliográfica, metodología, datos y referencias.',
  'Academic Essay': 'Ensayo académico',
  'A structured essay with abstract and references.': 'Un ensayo estructurado con resumen y referencias.',
  'Manuscript contains Abstract, Introduction, Body and Conclusion. Research has References.':
    'El manuscrito contiene resumen, introducción, desarrollo y conclusión. La investigación tiene referencias.',
  'Thesis or Dissertation': 'Tesis o tesina',
  'Long-form academic work with chapters and appendices.': 'Trabajo académico extenso con capítulos y apéndices.',
  'Manuscript has Front Matter, Chapters, Conclusion and Appendices. Research holds Literature Review and References.':
    'El manuscrito tiene preliminares, capítulos, conclusión y apéndices. La investigación guarda la revisión bibliográfica y las referencias.',
  Biography: 'Biografía',
  'A life story organised by periods.': 'Una historia de vida organizada por etapas.',
  'Manuscript has Early Life, Career, Later Years and Legacy. Research has Sources and Timeline.':
    'El manuscrito tiene primeros años, carrera, últimos años y legado. La investigación tiene fuentes y cronología.',
  Memoir: 'Memorias',
  'Personal essays grouped by theme.': 'Ensayos personales agrupados por tema.',
  'Manuscript has Themes folder with starter essays. Research has Memories and Photographs placeholders.':
    'El manuscrito tiene una carpeta de temas con ensayos iniciales. La investigación tiene apartados para recuerdos y fotografías.',
  'Business Book': 'Libro de empresa',
  'Framework-driven business book structure.': 'Estructura de libro de empresa basada en un modelo.',
  'Manuscript has Introduction, Framework chapters and Case Studies. Research has Data and Citations.':
    'El manuscrito tiene introducción, capítulos del modelo y casos prácticos. La investigación tiene datos y citas.',
  'Article or Report': 'Artículo o informe',
  'A short, single-purpose document with notes.': 'Un documento breve con un solo propósito y notas.',
  'Manuscript has a single Article document. Research has Notes and Sources.':
    'El manuscrito tiene un único documento de artículo. La investigación tiene notas y fuentes.',
  Screenplay: 'Guion de cine',
  'Feature screenplay with acts and scenes.': 'Guion de largometraje con actos y escenas.',
  'Manuscript has Act folders with Scene documents. Research has Characters and Locations.':
    'El manuscrito tiene carpetas de actos con documentos de escenas. La investigación tiene personajes y localizaciones.',
  'Stage Play': 'Obra de teatro',
  'Acts and scenes for the stage.': 'Actos y escenas para el escenario.',
  'Manuscript has Act folders with Scene documents. Research has Cast and Stage Directions.':
    'El manuscrito tiene carpetas de actos con documentos de escenas. La investigación tiene reparto y acotaciones.',
  'Television Script': 'Guion de televisión',
  'An episode teleplay broken into acts.': 'Un guion de episodio dividido en actos.',
  'Manuscript has Teaser, Act folders and Tag. Research has Series Bible and Cast.':
    'El manuscrito tiene avance, carpetas de actos y cierre. La investigación tiene biblia de la serie y reparto.',
  'Short Film': 'Cortometraje',
  'A single short script with notes.': 'Un único guion breve con notas.',
  'Manuscript has a single Script document. Research has Notes and Look Book.':
    'El manuscrito tiene un único documento de guion. La investigación tiene notas y libro de estilo visual.',
  'Audio Drama': 'Drama sonoro',
  'An audio play with episodes and cues.': 'Una obra sonora con episodios y efectos.',
  'Manuscript has Episode documents. Research has Sound Cues and Cast.':
    'El manuscrito tiene documentos de episodios. La investigación tiene efectos de sonido y reparto.',
  Journal: 'Diario',
  'Dated entries grouped by month.': 'Entradas fechadas agrupadas por mes.',
  'Manuscript has a Months folder with starter entries. Research has Reflections.':
    'El manuscrito tiene una carpeta de meses con entradas iniciales. La investigación tiene reflexiones.',
  'Personal Notebook': 'Cuaderno personal',
  'Free-form notes organised by topic.': 'Notas libres organizadas por tema.',
  'Manuscript has a Topics folder with starter notes. Research is empty.':
    'El manuscrito tiene una carpeta de temas con notas iniciales. La investigación está vacía.',
  'Creative Writing Collection': 'Colección de escritura creativa',
  'A collection of standalone pieces.': 'Una colección de piezas independientes.',
  'Manuscript has a Pieces folder with starter works. Research has Prompts and Inspirations.':
    'El manuscrito tiene una carpeta de piezas con obras iniciales. La investigación tiene propuestas e inspiraciones.',
  'Documentation Project': 'Proyecto de documentación',
  'Technical documentation with sections.': 'Documentación técnica con secciones.',
  'Manuscript has Overview, Sections and Appendix. Research has Style Guide.':
    'El manuscrito tiene visión general, secciones y apéndice. La investigación tiene guía de estilo.',
  'Custom Project': 'Proyecto personalizado',
  'A blank project labelled as custom.': 'Un proyecto en blanco marcado como personalizado.',
  'Equivalent to the Blank template but tagged as custom. Add your own structure.':
    'Equivale a la plantilla En blanco, pero marcada como personalizada. Añade tu propia estructura.',
  'Classic Novel': 'Novela clásica',
  'Modern Novel': 'Novela moderna',
  'Japanese Light Novel': 'Novela ligera japonesa',
  'Web Novel': 'Novela web',
  'Professional Manuscript': 'Manuscrito profesional',
  'Epic Fantasy': 'Fantasía épica',
  'Pocket Novel': 'Novela de bolsillo',
  'Cinematic Novel': 'Novela cinematográfica',
  'For traditional novels, fantasy, adventure and drama. Justified Palatino with a generous indent.':
    'Para novelas tradicionales, fantasía, aventura y drama. Palatino justificada con una sangría generosa.',
  'For contemporary commercial fiction. Compact, justified Georgia with a short indent.':
    'Para ficción comercial contemporánea. Georgia compacta y justificada con una sangría corta.',
  'For anime-style stories, isekai, young-adult fantasy, romance and adventure. Airy line spacing and scenes separated by a blank line.':
    'Para historias de estilo anime, isekai, fantasía juvenil, romance y aventura. Interlineado amplio y escenas separadas por una línea en blanco.',
  'For online platforms and reading on a phone. Left-aligned, no indent and space between paragraphs.':
    'Para plataformas en línea y lectura en el móvil. Alineada a la izquierda, sin sangría y con espacio entre párrafos.',
  'For submissions to publishers and writing contests. Double-spaced Times New Roman with one-inch margins.':
    'Para envíos a editoriales y concursos literarios. Times New Roman a doble espacio con márgenes de una pulgada.',
  'For long sagas and invented worlds. Justified Palatino, large chapter titles and an ornamental separator.':
    'Para sagas largas y mundos inventados. Palatino justificada, títulos de capítulo grandes y un separador ornamental.',
  'For a compact A5 print edition. Small Garamond, with margins you can adjust for the binding.':
    'Para una edición impresa compacta en A5. Garamond pequeña, con márgenes que puedes ajustar para la encuadernación.',
  'For action, suspense and science fiction. Left-aligned, brisk paragraphs with a little space between them.':
    'Para acción, suspense y ciencia ficción. Párrafos ágiles alineados a la izquierda con un poco de espacio entre ellos.',

  // Compile presets (the Screenplay label is shared with the template of that name).
  'Standard Manuscript': 'Manuscrito estándar',
  'Courier 12 pt, double spaced, 1-inch margins, indented paragraphs and chapters on new pages. The format agents and publishers expect.':
    'Courier de 12 pt, doble espacio, márgenes de 1 pulgada, párrafos con sangría y capítulos en página nueva. El formato que esperan agentes y editoriales.',
  Ebook: 'Libro electrónico',
  'Serif type, comfortable spacing and one chapter per file. Best with EPUB.':
    'Letra con serifa, espaciado cómodo y un capítulo por archivo. Ideal para EPUB.',
  'Courier 12 pt, single spaced, 1.5-inch left margin, scene titles in capitals and no paragraph indents.':
    'Courier de 12 pt, interlineado sencillo, margen izquierdo de 1,5 pulgadas, títulos de escena en mayúsculas y sin sangría de párrafo.',
  'Uses the active profile from Preferences › Format: font, line spacing, indents, page, margins, chapter start, scene separator and header.':
    'Usa el perfil activo de Preferencias › Formato: fuente, interlineado, sangrías, página, márgenes, inicio de capítulo, separador de escena y encabezado.',
};
