// Xlib, reached through the copy SDL has already loaded for its window (the
// program does not link it): the functions the window host calls on SDL's
// X connection, looked up once.
#pragma once

#include <SDL_syswm.h>

namespace quorblix {

// Every Xlib function called, without its X prefix; the members have
// Xlib's own types, taken from its headers. DisplayString, ConnectionNumber
// and DefaultRootWindow are also Xlib macros: call them as
// (xlib->DisplayString)(d).
#define QUORBLIX_XLIB_FUNCTIONS(X) \
  X(SetErrorHandler)               \
  X(SetIOErrorHandler)             \
  X(Sync)                          \
  X(Flush)                         \
  X(DisplayString)                 \
  X(ConnectionNumber)              \
  X(EventsQueued)                  \
  X(GetWindowAttributes)           \
  X(CreateGC)                      \
  X(FreeGC)                        \
  X(InitImage)                     \
  X(PutImage)                      \
  X(DefaultRootWindow)             \
  X(InternAtom)                    \
  X(GetWindowProperty)             \
  X(Free)

struct XlibLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name, not an expression
#define QUORBLIX_XLIB_MEMBER(name) decltype(&::X##name) name = nullptr;
  QUORBLIX_XLIB_FUNCTIONS(QUORBLIX_XLIB_MEMBER)
#undef QUORBLIX_XLIB_MEMBER
  // libX11 1.7 and later; null before.
  void (*SetIOErrorExitHandler)(Display*, XIOErrorExitHandler, void*) = nullptr;
};

// The table, once SDL has loaded libX11 (a window on X is open); null
// before that, or when the library lacks a function.
const XlibLibrary* LoadXlib();

}  // namespace quorblix
