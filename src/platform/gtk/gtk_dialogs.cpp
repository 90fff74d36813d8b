/*
 * Shows the file dialogs and the replace question with GTK 3. show() maps the kind to a chooser
 * action, applies the filters and, for a save, the proposed folder and name, then blocks until the
 * user responds and returns a path or nothing. The base class completes the name afterwards and
 * calls confirm_overwrite() if that led to another existing file. Both block in a nested main
 * loop, so they belong on the thread that runs GTK.
 */
#include "platform/gtk/gtk_dialogs.h"

#include <cctype>
#include <filesystem>

namespace wrenmoor {

// "*.[wW][mM][rR]": GTK 3 patterns are case-sensitive.
static std::string any_case_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    // isalpha and its kin need an unsigned value; a plain char may be negative for non-ASCII
    // bytes.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // Brackets make a wildcard character stand for itself. Digits need none, so "mp3" gives
      // "*.[mM][pP]3".
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

std::optional<std::string> GtkDialogs::show(Kind kind, const DialogRequest& request) {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  if (kind == Kind::SaveFile) action = GTK_FILE_CHOOSER_ACTION_SAVE;
  if (kind == Kind::PickFolder) action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;

  // Null labels let GTK use its own button texts. The new object belongs to this function, which
  // releases it below.
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(request.title ? request.title->c_str() : nullptr, parent_, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (kind != Kind::PickFolder) {
    for (const auto& filter : request.filters) {
      GtkFileFilter* f = gtk_file_filter_new();
      gtk_file_filter_set_name(f, filter.name.c_str());
      for (const auto& extension : filter.extensions) gtk_file_filter_add_pattern(f, any_case_pattern(extension).c_str());
      gtk_file_chooser_add_filter(chooser, f);  // takes the floating reference
    }
  }
  if (kind == Kind::SaveFile) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (request.folder) gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
    if (request.file_name) gtk_file_chooser_set_current_name(chooser, request.file_name->c_str());
  }

  // Runs a nested main loop; calls from the page meanwhile wait in the queue.
  gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
  std::optional<std::string> chosen;
  // Cancelling or closing the dialog gives another response and leaves chosen empty.
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      chosen = path;
      g_free(path);
    }
  }
  g_object_unref(dialog);
  return chosen;
}

bool GtkDialogs::confirm_overwrite(const std::string& path) {
  // With no callback set, the question is in English.
  const bool spanish = spanish_ && spanish_();
  const std::string name = std::filesystem::path(path).filename().string();
  const std::string question = spanish ? "Ya existe un archivo llamado “" + name + "”. ¿Quieres reemplazarlo?"
                                       : "A file named “" + name + "” already exists. Do you want to replace it?";
  // The text goes in through "%s", so a percent sign in the file name is not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), spanish ? "Cancelar" : "Cancel", GTK_RESPONSE_CANCEL,
                         spanish ? "Reemplazar" : "Replace", GTK_RESPONSE_ACCEPT, nullptr);
  // Enter must not replace a file by accident.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response == GTK_RESPONSE_ACCEPT;
}

}  // namespace wrenmoor
