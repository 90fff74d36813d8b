#pragma once
// The system's file dialogs through GtkFileChooserNative (portal-aware),
// modal to the program's window.
#include <gtk/gtk.h>

#include "platform/dialogs.h"

namespace wrenmoor {

class GtkDialogs : public Dialogs {
 public:
  void set_parent(GtkWindow* parent) { parent_ = parent; }

 protected:
  std::optional<std::string> show(Kind kind, const DialogRequest& request) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace wrenmoor
