// Until the template catalogue is built, no template id is known. The
// catalogue's own definition of find_template replaces this file.
#include "project/model/template_entry.h"

namespace wrenmoor {

const TemplateEntry* find_template(std::string_view) { return nullptr; }

}  // namespace wrenmoor
