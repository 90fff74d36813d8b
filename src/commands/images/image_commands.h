#pragma once
// Pictures attached to a document (add, list, resize, remove, export) and
// pictures placed in a document's text (add_text_image, get_text_image).
#include <string>
#include <string_view>

namespace wrenmoor {

class CommandRouter;

void register_image_commands(CommandRouter& router);

// The file name an exported attachment proposes: its own file name reduced to
// a plain name without folders or drive, or "image-{first eight characters
// of the id text}.{extension}" when that leaves nothing usable.
std::string export_file_name(std::string_view filename, std::string_view id_text, std::string_view mime_type);

}  // namespace wrenmoor
