#pragma once
// Pictures attached to a document (add, list, resize, remove, export) and
// pictures placed in a document's text (add_text_image, get_text_image).
#include <string>
#include <string_view>

#include "commands/call.h"

namespace wrenmoor {

class CommandContext;
class CommandRouter;

void register_image_commands(CommandRouter& router);

// The project's asset under the id argument "id" as a data URL, or "missing
// asset bytes for {id}" (get_text_image, get_character_portrait).
Answer reply_asset_data_url(CommandContext& ctx);

// The file name an exported attachment proposes: its own file name reduced to
// a plain name without folders or drive, or "image-{first eight characters
// of the id text}.{extension}" when that leaves nothing usable.
std::string export_file_name(std::string_view filename, std::string_view id_text, std::string_view mime_type);

}  // namespace wrenmoor
