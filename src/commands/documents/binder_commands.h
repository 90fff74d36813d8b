#pragma once
// The commands that build and arrange the binder tree and change a
// document's fields: get_document, create_document, rename_document,
// duplicate_document, move_document and update_document.
namespace wrenmoor {

class CommandRouter;

void register_document_commands(CommandRouter& router);

}  // namespace wrenmoor
