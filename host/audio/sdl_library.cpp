#include "host/audio/sdl_library.h"

#include <dlfcn.h>

namespace {

struct Loaded {
  SdlLibrary library;
  bool complete = false;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  // SDL starts threads and keeps state to the end of the process: the
  // library, once loaded, is never unloaded.
  void* handle = dlopen(SdlLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    loaded.error = reason != nullptr ? reason : std::string("cannot load ") + SdlLibraryFile;
    return loaded;
  }
#define QUORBLIX_SDL_LOOK_UP(name)                                                                    \
  loaded.library.name = reinterpret_cast<decltype(loaded.library.name)>(dlsym(handle, "SDL_" #name)); \
  if (loaded.library.name == nullptr) {                                                               \
    loaded.error = std::string(SdlLibraryFile) + " has no SDL_" #name;                                \
    return loaded;                                                                                    \
  }
  QUORBLIX_SDL_FUNCTIONS(QUORBLIX_SDL_LOOK_UP)
#undef QUORBLIX_SDL_LOOK_UP
  // Optional: an older SDL lacks it, and nothing is missed but the primary selection.
  loaded.library.SetPrimarySelectionText =
      reinterpret_cast<decltype(loaded.library.SetPrimarySelectionText)>(dlsym(handle, "SDL_SetPrimarySelectionText"));
  loaded.complete = true;
  return loaded;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* error) {
  static const Loaded loaded = Load();
  if (!loaded.complete) {
    if (error != nullptr) *error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}
