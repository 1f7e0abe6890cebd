// The files of the page's program: those the page fetched (the glyphs, the
// instructions) and the settings file, kept in the browser's storage. The
// program only reads files whole and replaces the settings whole, so the
// page keeps them by name (host/web/page_library.js and page_files.js) and
// the program is built with no file system of its own. Every file is in
// the one folder of the page: a path's folders are left to the native build.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/shipped_files.h"

// The page's side, in host/web/page_library.js.
extern "C" {
// The size of the named file, or -1 when the page has none of that name.
int page_file_size(const char* name, int length);
// Copies the named file's bytes to into (page_file_size of them).
void page_file_read(const char* name, int length, char* into);
// Keeps bytes as the named file's, the settings in the browser's storage.
void page_file_replace(const char* name, int length, const char* bytes, int size);
}

namespace quorblix {

namespace {

std::string_view NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int FileSize(std::string_view name) { return page_file_size(name.data(), static_cast<int>(name.size())); }

}  // namespace

Result<std::string> ReadFile(const std::string& path) {
  const std::string_view name = NameOf(path);
  const int size = FileSize(name);
  if (size < 0) return Failure{"No such file or directory"};
  if (static_cast<std::size_t>(size) > MaxWholeFileBytes) return Failure{"File too large"};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  page_file_read(name.data(), static_cast<int>(name.size()), bytes.data());
  return bytes;
}

Result<void> ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string_view name = NameOf(path);
  page_file_replace(name.data(), static_cast<int>(name.size()), bytes.data(), static_cast<int>(bytes.size()));
  return {};
}

bool PathExists(const std::string& path) { return FileSize(NameOf(path)) >= 0; }

Result<void> MakeDirectories(const std::string& path) {
  (void)path;
  return {};
}

std::string UserConfigDirectory() { return {}; }

std::string UserConfigFile(std::string_view folder, std::string_view name) {
  (void)folder;
  return std::string(name);
}

std::string AbsolutePath(const std::string& path) { return "/" + std::string(NameOf(path)); }

std::string FindShippedFile(std::string_view name) { return std::string(name); }

}  // namespace quorblix
