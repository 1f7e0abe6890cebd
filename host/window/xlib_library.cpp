/*
 * Fills one static table of Xlib function pointers by name, and hands out that same table once a
 * lookup has succeeded.
 */
#include "host/window/xlib_library.h"

#include <dlfcn.h>

namespace quorblix {

const XlibLibrary* LoadXlib() {
  static XlibLibrary xlib;
  static bool loaded = false;
  if (loaded) return &xlib;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  // Covers the listed functions only: a missing SetIOErrorExitHandler stays null and does not fail
  // the load.
  bool complete = true;
#define QUORBLIX_XLIB_LOOKUP(name)                                              \
  xlib.name = reinterpret_cast<decltype(xlib.name)>(dlsym(library, "X" #name)); \
  complete = complete && xlib.name != nullptr;
  QUORBLIX_XLIB_FUNCTIONS(QUORBLIX_XLIB_LOOKUP)
#undef QUORBLIX_XLIB_LOOKUP
  xlib.SetIOErrorExitHandler =
      reinterpret_cast<decltype(xlib.SetIOErrorExitHandler)>(dlsym(library, "XSetIOErrorExitHandler"));
  // The library stays loaded: SDL holds it.
  dlclose(library);
  // A failed lookup is not remembered, so the next call tries again.
  loaded = complete;
  return loaded ? &xlib : nullptr;
}

}  // namespace quorblix
