/* Does to the top-level X windows titled <title> what a window manager or
 * the user would, for the window check under Xvfb (no window manager there):
 *   window_poke close <title>        the close request (WM_DELETE_WINDOW)
 *   window_poke resize <title> W H   a new size
 *   window_poke focus <title>        the keyboard focus
 * Exit status 1 when no such window exists. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Action {
  const char* what;
  unsigned width, height;
};

static void act(Display* display, Window window, const struct Action* action) {
  if (strcmp(action->what, "close") == 0) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
  } else if (strcmp(action->what, "resize") == 0) {
    XResizeWindow(display, window, action->width, action->height);
  } else if (strcmp(action->what, "focus") == 0) {
    /* Away first, so that the window sees the focus arrive. */
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
}

/* Acts on every mapped window with that title; returns how many. */
static int act_all(Display* display, Window window, const char* title, const struct Action* action) {
  int done = 0;
  char* name = NULL;
  if (XFetchName(display, window, &name) && name) {
    XWindowAttributes attributes;
    if (strcmp(name, title) == 0 && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      act(display, window, action);
      ++done;
    }
    XFree(name);
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) done += act_all(display, children[i], title, action);
    if (children) XFree(children);
  }
  return done;
}

int main(int argc, char** argv) {
  struct Action action = {argc > 1 ? argv[1] : "", 0, 0};
  int ok = (argc == 3 && (strcmp(action.what, "close") == 0 || strcmp(action.what, "focus") == 0)) ||
           (argc == 5 && strcmp(action.what, "resize") == 0);
  if (!ok) {
    fprintf(stderr, "usage: window_poke close|focus <title> | resize <title> <width> <height>\n");
    return 2;
  }
  if (argc == 5) {
    action.width = (unsigned)strtoul(argv[3], NULL, 10);
    action.height = (unsigned)strtoul(argv[4], NULL, 10);
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  int done = act_all(display, DefaultRootWindow(display), argv[2], &action);
  XSync(display, False);
  XCloseDisplay(display);
  return done > 0 ? 0 : 1;
}
