#pragma once
// list_categories, list_templates, get_template_preview: read-only catalogue
// queries that take no lock.
namespace wrenmoor {

class CommandRouter;
void register_template_commands(CommandRouter& router);

}  // namespace wrenmoor
