/* Does to the top-level X windows titled <title> what a window manager or
 * the user would, for the window check under Xvfb (no window manager there):
 *   window_poke close <title>        the close request (WM_DELETE_WINDOW)
 *   window_poke resize <title> W H   a new size
 *   window_poke focus <title>        the keyboard focus
 *   window_poke exists <title>       nothing: whether such a window is shown
 *   window_poke click <title> X Y    a left click: shares of its size below 1,
 *                                    else pixels, negative from the far edge
 * and, through the XTest extension, to whatever has the keyboard focus:
 *   window_poke key <combo>          one key, such as "ctrl+n" or "shift+Tab"
 *   window_poke type <text>          the text, key by key (ASCII)
 * Exit status 1 when no such window exists. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct Action {
  const char* what;
  unsigned width, height;
  double fx, fy;
};

static void tap(Display* display, KeySym sym, int ctrl, int shift, int alt) {
  KeyCode code = XKeysymToKeycode(display, sym);
  if (!code) {
    fprintf(stderr, "no key for keysym 0x%lx\n", (unsigned long)sym);
    return;
  }
  /* A keysym that is not the key's first needs Shift (capitals, most signs). */
  if (XkbKeycodeToKeysym(display, code, 0, 0) != sym) shift = 1;
  KeyCode mods[3] = {ctrl ? XKeysymToKeycode(display, XK_Control_L) : 0,
                     shift ? XKeysymToKeycode(display, XK_Shift_L) : 0,
                     alt ? XKeysymToKeycode(display, XK_Alt_L) : 0};
  for (int i = 0; i < 3; ++i)
    if (mods[i]) XTestFakeKeyEvent(display, mods[i], True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  for (int i = 2; i >= 0; --i)
    if (mods[i]) XTestFakeKeyEvent(display, mods[i], False, CurrentTime);
  XSync(display, False);
  usleep(15000); /* one key at a time, as a writer types */
}

/* "ctrl+shift+Tab": modifiers, then one key by its keysym name. */
static int key_combo(Display* display, const char* combo) {
  int ctrl = 0, shift = 0, alt = 0;
  char buffer[128];
  snprintf(buffer, sizeof buffer, "%s", combo);
  char* rest = buffer;
  char* plus;
  while ((plus = strchr(rest, '+')) && plus[1]) {
    *plus = 0;
    if (strcmp(rest, "ctrl") == 0) ctrl = 1;
    else if (strcmp(rest, "shift") == 0) shift = 1;
    else if (strcmp(rest, "alt") == 0) alt = 1;
    else return 0;
    rest = plus + 1;
  }
  KeySym sym = XStringToKeysym(rest);
  if (sym == NoSymbol) return 0;
  tap(display, sym, ctrl, shift, alt);
  return 1;
}

static void type_text(Display* display, const char* text) {
  for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
    if (*c == '\n') tap(display, XK_Return, 0, 0, 0);
    else if (*c >= 0x20 && *c < 0x7f) tap(display, (KeySym)*c, 0, 0, 0);
  }
}

/* A click position along one side: a share of it, or pixels from its near or far edge. */
static int offset(double value, int size) {
  if (value > -1 && value < 1) return (int)(size * value);
  return value < 0 ? size + (int)value : (int)value;
}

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
  } else if (strcmp(action->what, "click") == 0) {
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    XGetWindowAttributes(display, window, &attributes);
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x + offset(action->fx, attributes.width),
                         y + offset(action->fy, attributes.height), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
  } else if (strcmp(action->what, "exists") == 0) {
    /* Nothing: only the count of windows found matters. */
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
  struct Action action = {argc > 1 ? argv[1] : "", 0, 0, 0, 0};
  int keys = argc == 3 && (strcmp(action.what, "key") == 0 || strcmp(action.what, "type") == 0);
  int ok = keys ||
           (argc == 3 && (strcmp(action.what, "close") == 0 || strcmp(action.what, "focus") == 0 ||
                          strcmp(action.what, "exists") == 0)) ||
           (argc == 5 && (strcmp(action.what, "resize") == 0 || strcmp(action.what, "click") == 0));
  if (!ok) {
    fprintf(stderr,
            "usage: window_poke close|focus|exists <title> | resize <title> <width> <height> | click <title> <fx> <fy>"
            " | key <combo> | type <text>\n");
    return 2;
  }
  if (argc == 5) {
    action.width = (unsigned)strtoul(argv[3], NULL, 10);
    action.height = (unsigned)strtoul(argv[4], NULL, 10);
    action.fx = strtod(argv[3], NULL);
    action.fy = strtod(argv[4], NULL);
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  if (keys) {
    int done = 1;
    if (strcmp(action.what, "key") == 0) done = key_combo(display, argv[2]);
    else type_text(display, argv[2]);
    XCloseDisplay(display);
    if (!done) fprintf(stderr, "unknown key combination %s\n", argv[2]);
    return done ? 0 : 2;
  }
  int done = act_all(display, DefaultRootWindow(display), argv[2], &action);
  XSync(display, False);
  XCloseDisplay(display);
  return done > 0 ? 0 : 1;
}
