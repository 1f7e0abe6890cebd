// SDL2, loaded the first time it is needed rather than with the program: the
// functions the speaker and the window host call, looked up in the shared
// library at run time. A terminal run that makes no sound never loads it.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/result.h"

namespace quorblix {

// Under AddressSanitizer the speaker leaves SDL mapped when it is done with
// it: the few allocations SDL keeps to the end of a process (which SDL_Quit
// does not free) would otherwise be reported as leaks from a library no
// longer there, and the sanitizer's leak check is worth more than the memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SdlStaysMapped = true;
#else
inline constexpr bool SdlStaysMapped = false;
#endif

// Every SDL function the hosts call, without its SDL_ prefix. The members of
// SdlLibrary have SDL's own types, taken from its headers.
#define QUORBLIX_SDL_FUNCTIONS(X)   \
  X(GetError)                       \
  X(SetHint)                        \
  X(SetHintWithPriority)            \
  X(InitSubSystem)                  \
  X(QuitSubSystem)                  \
  X(WasInit)                        \
  X(Quit)                           \
  X(TLSCleanup)                     \
  X(OpenAudioDevice)                \
  X(PauseAudioDevice)               \
  X(CloseAudioDevice)               \
  X(CreateWindow)                   \
  X(DestroyWindow)                  \
  X(SetWindowMinimumSize)           \
  X(GetWindowPosition)              \
  X(SetWindowPosition)              \
  X(GetWindowSize)                  \
  X(SetWindowSize)                  \
  X(GetWindowDisplayIndex)          \
  X(GetDisplayBounds)               \
  X(GetDisplayUsableBounds)         \
  X(GetWindowFlags)                 \
  X(SetWindowFullscreen)            \
  X(GetWindowSurface)               \
  X(UpdateWindowSurface)            \
  X(UpdateWindowSurfaceRects)       \
  X(CreateRGBSurfaceWithFormatFrom) \
  X(FreeSurface)                    \
  X(UpperBlit)                      \
  X(UpperBlitScaled)                \
  X(FillRect)                       \
  X(MapRGB)                         \
  X(StartTextInput)                 \
  X(SetClipboardText)               \
  X(PollEvent)                      \
  X(WaitEventTimeout)               \
  X(EventState)

struct SdlLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name, not an expression
#define QUORBLIX_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  QUORBLIX_SDL_FUNCTIONS(QUORBLIX_SDL_MEMBER)
#undef QUORBLIX_SDL_MEMBER
  // SDL 2.26 and later; null before (the type is spelt out for older headers).
  int (*SetPrimarySelectionText)(const char* text) = nullptr;
};

// The library's file name as the dynamic loader finds it.
constexpr const char* SdlLibraryFile = "libSDL2-2.0.so.0";

// Loads the library on the first call, from any thread; later calls give the
// same table, and the library stays to the end of the process (the window
// host's). Fails, with a one-line reason, when the library cannot be loaded
// or lacks a function.
Result<const SdlLibrary*> LoadSdl();

// A load of the library of its own, given back by UnloadSdl: the speaker's,
// for a spell of sound. The library leaves the process with the last load
// given back, unless LoadSdl has it.
struct SdlLoad {
  void* handle = nullptr;
  SdlLibrary library;
};
Result<SdlLoad> OpenSdl();
// Frees what SDL keeps for the calling thread, then gives the load back.
// SDL's subsystems must all have been quit by then, or be another load's.
void UnloadSdl(SdlLoad& load);

}  // namespace quorblix
