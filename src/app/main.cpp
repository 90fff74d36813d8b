// build/wrenmoor: the window program.
#include "embedded_page.h"
#include "platform/gtk/window_shell.h"

int main(int argc, char** argv) {
  return wrenmoor::run_window_program(argc, argv, wrenmoor::embedded_page(), wrenmoor::embedded_icons());
}
