#include "settings/settings.h"

namespace wrenmoor {

Settings default_settings() { return {}; }

CompositionSettings default_composition_settings() { return {}; }

}  // namespace wrenmoor
