#include "host/window/x_window_manager.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "host/window/x_watched.h"
#include "host/window/xlib_library.h"

namespace quorblix {

namespace {

// A property of 32-bit items (windows, atoms), empty when it is not there
// or not of that type.
std::vector<unsigned long> Items(const XlibLibrary& xlib, Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (xlib.GetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                             &data) == Success &&
      actualType == type && format == 32 && data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) xlib.Free(data);
  return items;
}

}  // namespace

bool OnBareXServer() {
  const XlibLibrary* xlib = LoadXlib();
  Display* display = WatchedXDisplay();
  if (xlib == nullptr || display == nullptr) return false;
  const Atom check = xlib->InternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = xlib->InternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullScreen = xlib->InternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullScreen == None) return true;
  const Window root = (xlib->DefaultRootWindow)(display);
  // A window manager that runs names a window of its own, which names
  // itself; one that has gone leaves the root's name of a window that no
  // longer is.
  const std::vector<unsigned long> named = Items(*xlib, display, root, check, XA_WINDOW);
  if (named.size() != 1 || Items(*xlib, display, named[0], check, XA_WINDOW) != named) return true;
  const std::vector<unsigned long> atoms = Items(*xlib, display, root, supported, XA_ATOM);
  return std::find(atoms.begin(), atoms.end(), fullScreen) == atoms.end();
}

}  // namespace quorblix
