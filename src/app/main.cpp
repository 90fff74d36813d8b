// build/wrenmoor: the window program.
#include "embedded_page.h"
#include "shell/gtk/window_shell.h"
#include "platform/time_zone.h"

// Names the time zone before the window program starts, whose result becomes the exit code.
int main(int argc, char** argv) {
  wrenmoor::name_local_time_zone();
  return wrenmoor::run_window_program(argc, argv, wrenmoor::embedded_page(), wrenmoor::embedded_icons());
}
