#include "host/audio/sdl_library.h"

#include <dlfcn.h>

namespace quorblix {

namespace {

// Looks the function up by its name; the first name missing is kept.
template <typename Function>
void LookUp(void* handle, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr && missing.empty()) missing = name;
}

Result<SdlLibrary> Load() {
  // SDL starts threads and keeps state to the end of the process: the
  // library, once loaded, is never unloaded.
  void* handle = dlopen(SdlLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    return Failure{reason != nullptr ? reason : std::string("cannot load ") + SdlLibraryFile};
  }
  SdlLibrary library;
  std::string missing;
#define QUORBLIX_SDL_LOOK_UP(name) LookUp(handle, "SDL_" #name, library.name, missing);
  QUORBLIX_SDL_FUNCTIONS(QUORBLIX_SDL_LOOK_UP)
#undef QUORBLIX_SDL_LOOK_UP
  if (!missing.empty()) return Failure{std::string(SdlLibraryFile) + " has no " + missing};
  // Optional: an older SDL lacks it, and nothing is missed but the primary selection.
  library.SetPrimarySelectionText =
      reinterpret_cast<decltype(library.SetPrimarySelectionText)>(dlsym(handle, "SDL_SetPrimarySelectionText"));
  return library;
}

}  // namespace

Result<const SdlLibrary*> LoadSdl() {
  static const Result<SdlLibrary> loaded = Load();
  if (!loaded) return Failure{loaded.reason()};
  return &*loaded;
}

}  // namespace quorblix
