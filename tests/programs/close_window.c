/* Asks the top-level X window titled argv[1] to close, as a window manager's
 * close button does (WM_DELETE_WINDOW). Exit status 1 when no such window. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static void send_close(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

/* Sends the request to every window with that title; returns how many. */
static int close_all(Display* display, Window window, const char* title) {
  int sent = 0;
  char* name = NULL;
  if (XFetchName(display, window, &name) && name) {
    if (strcmp(name, title) == 0) {
      send_close(display, window);
      ++sent;
    }
    XFree(name);
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) sent += close_all(display, children[i], title);
    if (children) XFree(children);
  }
  return sent;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: wrenmoor_close_window <title>\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  int sent = close_all(display, DefaultRootWindow(display), argv[1]);
  fprintf(stderr, "close request sent to %d window(s)\n", sent);
  XFlush(display);
  XCloseDisplay(display);
  return sent > 0 ? 0 : 1;
}
