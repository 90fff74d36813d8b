#pragma once
// The program's window: one GTK window without a system frame (an empty
// custom title bar keeps GTK's shadow and resize edges) holding a web view
// that shows the embedded page from the wrenmoor:// scheme, with the command
// channel, the window operations and the window events of the page.
#include <span>

#include "lib/startup.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/page.h"

namespace wrenmoor {

class WindowShell : public AppHandle {
 public:
  // `icons`: the program's icon files; "/<identifier>.png" becomes the window's icon.
  WindowShell(std::span<const PageFile> page, std::span<const PageFile> icons) : page_(page), icons_(icons) {}

  Dialogs& dialogs() override { return dialogs_; }
  void exit(int code) override;

  // Builds the window and runs the event loop until the window has closed or
  // the program was asked to exit; returns the exit code.
  int run(Core& core);

  // Public for the C callbacks.
  struct Impl;

 private:
  std::span<const PageFile> page_;
  std::span<const PageFile> icons_;
  GtkDialogs dialogs_;
  Impl* impl_ = nullptr;
  int exit_code_ = 0;
};

// The program's entry: logging, start-up, window, event loop.
int run_window_program(int argc, char** argv, std::span<const PageFile> page, std::span<const PageFile> icons);

}  // namespace wrenmoor
