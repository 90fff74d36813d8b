#pragma once
// The system's file dialogs through GtkFileChooserNative (portal-aware),
// modal to the program's window.
#include <gtk/gtk.h>

#include <functional>

#include "platform/dialogs.h"

namespace wrenmoor {

class GtkDialogs : public Dialogs {
 public:
  void set_parent(GtkWindow* parent) { parent_ = parent; }
  // Whether the interface is in Spanish, asked each time a question is shown.
  void set_spanish(std::function<bool()> spanish) { spanish_ = std::move(spanish); }

 protected:
  std::optional<std::string> show(Kind kind, const DialogRequest& request) override;
  bool confirm_overwrite(const std::string& path) override;

 private:
  GtkWindow* parent_ = nullptr;
  std::function<bool()> spanish_;
};

}  // namespace wrenmoor
