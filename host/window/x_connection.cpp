#include "host/window/x_connection.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
using Sync = int (*)(Display*, Bool);
using DisplayString = char* (*)(Display*);
using ConnectionNumber = int (*)(Display*);
using EventsQueued = int (*)(Display*, int);

struct Xlib {
  SetErrorHandler setErrorHandler = nullptr;
  SetIoErrorHandler setIoErrorHandler = nullptr;
  SetIoErrorExitHandler setIoErrorExitHandler = nullptr;  // libX11 1.7 and later
  Sync sync = nullptr;
  DisplayString displayString = nullptr;
  ConnectionNumber connectionNumber = nullptr;
  EventsQueued eventsQueued = nullptr;
};

Xlib xlib;
Display* display = nullptr;
Window window = 0;
bool displayLost = false;
bool windowDestroyed = false;
char displayName[128] = "";

bool LoadXlib() {
  if (xlib.sync != nullptr) return true;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  xlib.setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
  xlib.setIoErrorHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
  xlib.setIoErrorExitHandler = reinterpret_cast<SetIoErrorExitHandler>(dlsym(library, "XSetIOErrorExitHandler"));
  xlib.sync = reinterpret_cast<Sync>(dlsym(library, "XSync"));
  xlib.displayString = reinterpret_cast<DisplayString>(dlsym(library, "XDisplayString"));
  xlib.connectionNumber = reinterpret_cast<ConnectionNumber>(dlsym(library, "XConnectionNumber"));
  xlib.eventsQueued = reinterpret_cast<EventsQueued>(dlsym(library, "XEventsQueued"));
  // The library stays loaded: SDL holds it.
  dlclose(library);
  return xlib.setErrorHandler != nullptr && xlib.setIoErrorHandler != nullptr && xlib.sync != nullptr &&
         xlib.connectionNumber != nullptr && xlib.eventsQueued != nullptr;
}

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
  if (xlib.setIoErrorExitHandler == nullptr) {
    // Returning would let Xlib exit without a word: say what happened first.
    std::fprintf(stderr, "quorblix: lost the connection to the display %s\n", displayName);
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
  if (!LoadXlib()) {
    display = nullptr;
    return false;
  }
  displayLost = false;
  windowDestroyed = false;
  std::snprintf(displayName, sizeof displayName, "%s", xlib.displayString ? xlib.displayString(display) : "");
  xlib.setErrorHandler(NoteXError);
  xlib.setIoErrorHandler(NoteDisplayLost);
  if (xlib.setIoErrorExitHandler != nullptr) xlib.setIoErrorExitHandler(display, StayAfterDisplayLost, nullptr);
  // The window's destruction by another client arrives as an X event.
  sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void SettleXConnection() {
  if (display != nullptr && !displayLost) xlib.sync(display, False);
}

void UnwatchXConnection() {
  if (display == nullptr) return;
  xlib.setErrorHandler(nullptr);
  xlib.setIoErrorHandler(nullptr);
  display = nullptr;
  window = 0;
}

int XConnectionDescriptor() { return display != nullptr && !displayLost ? xlib.connectionNumber(display) : -1; }

bool XEventsWaiting() { return display != nullptr && !displayLost && xlib.eventsQueued(display, QueuedAfterFlush) > 0; }

bool XDisplayLost() { return displayLost; }

bool XWindowDestroyed() { return windowDestroyed; }

const char* XDisplayName() { return displayName; }

bool IsXWindowDestroyedEvent(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
         message.msg.x11.event.xdestroywindow.window == window && window != 0;
}
