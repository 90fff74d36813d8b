"""The scene-break catalogue's groups and designs (id, name) in picker order."""

GROUPS = [
    ("classic", "Classic", [
        ("line", "Line"), ("dinkus", "Three asterisks"), ("asterism", "Asterism"), ("three-dots", "Three dots"),
        ("hedera", "Ivy leaf"), ("swelled-rule", "Swelled rule"), ("rule-diamond", "Rule and diamond"),
        ("double-rule", "Double rule"), ("rule-dots", "Rule and dots"), ("three-diamonds", "Three diamonds"),
        ("printers-flower", "Printer\u2019s flower"), ("flower-rule", "Rule and flower"),
        ("scrolled-rule", "Scrolled rule"), ("inscription", "Inscription rule"), ("greek-key", "Greek key"),
        ("bracket-rule", "Brace")]),
    ("modern", "Modern", [
        ("short-rule", "Short rule"), ("thick-rule", "Thick rule"), ("bold-dots", "Bold dots"),
        ("fading-dots", "Fading dots"), ("dash-dot", "Dash and dot"), ("wave", "Wave"), ("ripples", "Ripples"),
        ("zigzag", "Zigzag"), ("chevrons", "Chevrons"), ("pause", "Pause sign"), ("ring-dot", "Ring and dot"),
        ("rings-row", "Linked circles"), ("open-circle", "Open circle"), ("offset-rules", "Offset rules"),
        ("steps", "Steps"), ("square-trio", "Squares"), ("triangles", "Triangles"), ("slashes", "Slashes"),
        ("plus-trio", "Plus signs"), ("brackets", "Brackets"), ("deco-fan", "Art deco"), ("scales", "Scales"),
        ("beads", "Beads"), ("pilcrow", "Pilcrow"), ("section", "Section sign"), ("comma-dots", "Comma and dots"),
        ("brush-stroke", "Brush stroke"), ("half-circles", "Half circles"), ("arrowheads", "Meeting points")]),
    ("flourishes", "Flourishes", [
        ("swash", "Pen stroke"), ("scrolls", "Scrolls"), ("volutes", "Facing volutes"), ("infinity", "Endless loop"),
        ("garland", "Garland"), ("crest", "Crest"), ("wings", "Wings"), ("curls", "Curls"), ("ribbon", "Ribbon"),
        ("pendant", "Pendant"), ("paisley", "Paisley"), ("fan", "Fan")]),
    ("botanical", "Botanical", [
        ("laurel", "Laurel branches"), ("olive", "Olive branch"), ("sprig", "Sprig"), ("fern", "Fern"),
        ("wheat", "Ears of wheat"), ("rose", "Rose"), ("tulip", "Tulip"), ("lotus", "Lotus"), ("daisies", "Daisies"),
        ("mushrooms", "Mushrooms"), ("acorn", "Acorn and oak leaves"), ("lavender", "Lavender"),
        ("ivy-vine", "Ivy vine"), ("blossom", "Cherry blossom"), ("clover", "Four-leaf clover"),
        ("berries", "Berries")]),
    ("romance", "Romance", [
        ("heart", "Heart"), ("three-hearts", "Three hearts"), ("heart-rule", "Heart and rules"),
        ("heart-swash", "Heart and curls"), ("twin-hearts", "Entwined hearts"), ("arrow-heart", "Heart and arrow"),
        ("winged-heart", "Winged heart"), ("rose-stem", "Long-stemmed rose"), ("letter", "Love letter"),
        ("rings", "Wedding rings"), ("heart-key", "Key to the heart"), ("lace", "Lace"), ("bow", "Ribbon bow")]),
    ("fantasy", "Fantasy", [
        ("sword", "Sword"), ("crossed-swords", "Crossed swords"), ("facing-daggers", "Facing daggers"),
        ("crown", "Crown"), ("gem", "Cut gem"), ("crystals", "Crystals"), ("potion", "Potion"),
        ("spell", "Wand and sparks"), ("runes", "Runes"), ("triquetra", "Triquetra"), ("celtic-band", "Celtic braid"),
        ("dragon", "Dragon wings"), ("castle", "Castle"), ("shield", "Shield"), ("flame", "Flame"),
        ("battle-axes", "Battle axes"), ("bow-arrow", "Bow and arrow"), ("tree-of-life", "Tree of life")]),
    ("night", "Night sky", [
        ("moon-phases", "Phases of the moon"), ("crescent", "Crescent moon"), ("moon-stars", "Moon and stars"),
        ("star", "Star"), ("three-stars", "Three stars"), ("star-rule", "Star and rules"), ("stardust", "Stardust"),
        ("shooting-star", "Shooting star"), ("sun", "Sun"), ("sunrise", "Sunrise"), ("sun-moon", "Sun and moon"),
        ("eclipse", "Eclipse"), ("constellation", "Constellation"), ("saturn", "Ringed planet"),
        ("planets", "Line of planets")]),
    ("mystery", "Mystery and horror", [
        ("skull", "Skull"), ("bats", "Bats"), ("raven", "Raven"), ("spider", "Spider on a thread"),
        ("cobweb", "Cobweb"), ("candle", "Candle"), ("keyhole", "Keyhole"), ("old-key", "Old key"),
        ("magnifier", "Magnifying glass"), ("footprints", "Footprints"), ("drip", "Dripping ink"),
        ("barbed-wire", "Barbed wire"), ("coffin", "Coffin"), ("graveyard", "Graveyard"), ("crack", "Crack"),
        ("eye", "Watchful eye"), ("snake", "Serpent"), ("hourglass", "Hourglass"), ("black-cat", "Black cat")]),
    ("adventure", "Adventure", [
        ("compass", "Compass rose"), ("anchor", "Anchor"), ("waves", "Waves"), ("sea", "Calm sea"),
        ("ship", "Sailing ship"), ("helm", "Ship\u2019s wheel"), ("lighthouse", "Lighthouse"),
        ("mountains", "Mountains"), ("pines", "Pine forest"), ("treasure-map", "Treasure trail"), ("rope", "Rope"),
        ("arrow", "Feathered arrow"), ("feather", "Feather"), ("horseshoe", "Horseshoe"), ("cactus", "Desert"),
        ("paw-prints", "Paw prints"), ("campfire", "Campfire"), ("wind-star", "Wind star")]),
    ("scifi", "Science fiction", [
        ("atom", "Atom"), ("rocket", "Rocket"), ("circuit", "Circuit"), ("pulse", "Heartbeat"),
        ("sound-wave", "Sound wave"), ("hexagons", "Hexagons"), ("crosshair", "Crosshair"), ("scanner", "Scanner"),
        ("binary", "Data stream"), ("prompt", "Prompt"), ("code", "Code"), ("braces", "Braces"),
        ("redacted", "Redacted"), ("glitch", "Glitch"), ("gears", "Gears"), ("flying-saucer", "Flying saucer"),
        ("dna", "Double helix"), ("satellite", "Satellite")]),
    ("everyday", "Everyday", [
        ("open-book", "Open book"), ("quill", "Quill"), ("ink", "Ink drops"), ("coffee", "Cup of coffee"),
        ("music", "Music notes"), ("staff", "Music staff"), ("butterfly", "Butterfly"),
        ("birds", "Birds in flight"), ("snowflakes", "Snowflakes"), ("rain", "Rain"), ("umbrella", "Umbrella"),
        ("maple-leaves", "Autumn leaves"), ("clock", "Clock"), ("paper-plane", "Paper plane"),
        ("film-strip", "Film strip"), ("teapot", "Teapot"), ("book-stack", "Stack of books")]),
]
