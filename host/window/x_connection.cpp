#include "host/window/x_connection.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "host/window/x_watched.h"
#include "host/window/xlib_library.h"

namespace quorblix {

namespace {

const XlibLibrary* xlib = nullptr;
Display* display = nullptr;
Window window = 0;
bool displayLost = false;
bool windowDestroyed = false;
std::array<char, 128> displayName{};

// A protocol error about the window means it is gone; any other is of no
// consequence to a window that only shows a picture, and is let pass.
extern "C" int NoteXError(Display*, XErrorEvent* error) {
  if (error->resourceid == window && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    windowDestroyed = true;
  }
  return 0;
}

extern "C" int NoteDisplayLost(Display*) {
  displayLost = true;
  if (xlib->SetIOErrorExitHandler == nullptr) {
    // Returning would let Xlib exit without a word: say what happened first.
    std::fprintf(stderr, "quorblix: lost the connection to the display %s\n", displayName.data());
    _exit(1);
  }
  return 0;
}

// Returns, so that Xlib does not exit.
extern "C" void StayAfterDisplayLost(Display*, void*) {}

// SDL_GetWindowWMInfo, from the SDL the window host has loaded: it is
// declared with the X headers, which the SDL table's header keeps out.
using GetWindowWMInfo = SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*);

GetWindowWMInfo LoadGetWindowWMInfo() {
  void* library = dlopen(SdlLibraryFile, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  const auto function = reinterpret_cast<GetWindowWMInfo>(dlsym(library, "SDL_GetWindowWMInfo"));
  dlclose(library);
  return function;
}

}  // namespace

bool WatchXConnection(const SdlLibrary& sdl, SDL_Window* sdlWindow) {
  const GetWindowWMInfo getInfo = LoadGetWindowWMInfo();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (getInfo == nullptr || !getInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  xlib = LoadXlib();
  if (xlib == nullptr) {
    display = nullptr;
    return false;
  }
  displayLost = false;
  windowDestroyed = false;
  std::snprintf(displayName.data(), displayName.size(), "%s", (xlib->DisplayString)(display));
  xlib->SetErrorHandler(NoteXError);
  xlib->SetIOErrorHandler(NoteDisplayLost);
  if (xlib->SetIOErrorExitHandler != nullptr) xlib->SetIOErrorExitHandler(display, StayAfterDisplayLost, nullptr);
  // The window's destruction by another client arrives as an X event.
  sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void SettleXConnection() {
  if (display != nullptr && !displayLost) xlib->Sync(display, False);
}

void UnwatchXConnection() {
  if (display == nullptr) return;
  xlib->SetErrorHandler(nullptr);
  xlib->SetIOErrorHandler(nullptr);
  display = nullptr;
  window = 0;
}

int XConnectionDescriptor() { return display != nullptr && !displayLost ? (xlib->ConnectionNumber)(display) : -1; }

bool XEventsWaiting() {
  return display != nullptr && !displayLost && xlib->EventsQueued(display, QueuedAfterFlush) > 0;
}

Display* WatchedXDisplay() { return displayLost ? nullptr : display; }

Window WatchedXWindow() { return WatchedXDisplay() != nullptr ? window : 0; }

bool XDisplayLost() { return displayLost; }

bool XWindowDestroyed() { return windowDestroyed; }

const char* XDisplayName() { return displayName.data(); }

bool IsXWindowDestroyedEvent(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
         message.msg.x11.event.xdestroywindow.window == window && window != 0;
}

}  // namespace quorblix
