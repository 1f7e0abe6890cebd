#include "host/audio/sdl_library.h"

#include <dlfcn.h>
#include <malloc.h>

namespace quorblix {

namespace {

// Looks the function up by its name; the first name missing is kept.
template <typename Function>
void LookUp(void* handle, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr && missing.empty()) missing = name;
}

Result<void*> Open() {
  void* handle = dlopen(SdlLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    return Failure{reason != nullptr ? reason : std::string("cannot load ") + SdlLibraryFile};
  }
  return handle;
}

Result<SdlLibrary> LookUpAll(void* handle) {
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

Result<SdlLibrary> Load() {
  // The window's SDL starts threads and keeps state to the end of the
  // process: this load is never given back.
  const Result<void*> handle = Open();
  if (!handle) return Failure{handle.reason()};
  return LookUpAll(*handle);
}

}  // namespace

Result<const SdlLibrary*> LoadSdl() {
  static const Result<SdlLibrary> loaded = Load();
  if (!loaded) return Failure{loaded.reason()};
  return &*loaded;
}

Result<SdlLoad> OpenSdl() {
  const Result<void*> handle = Open();
  if (!handle) return Failure{handle.reason()};
  Result<SdlLibrary> library = LookUpAll(*handle);
  if (!library) {
    dlclose(*handle);
    return Failure{library.reason()};
  }
  return SdlLoad{*handle, *library};
}

void UnloadSdl(SdlLoad& load) {
  if (load.handle == nullptr) return;
  load.library.TLSCleanup();
  if (!SdlStaysMapped) dlclose(load.handle);
  load = SdlLoad{};
  malloc_trim(0);
}

}  // namespace quorblix
