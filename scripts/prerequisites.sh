# Sourced by the build scripts: makes sure the tools and libraries a build
# needs are there. As root on Debian it installs what is missing; otherwise
# it stops with one line that names the missing packages.

# require_packages "TEST:PACKAGE" ...  where TEST is "cmd NAME", "file PATH"
# or "glob PATTERN" (some file matches)
require_packages() {
  local missing=() entry test package kind what
  for entry in "$@"; do
    test=${entry%%:*}
    package=${entry#*:}
    kind=${test%% *}
    what=${test#* }
    case $kind in
      cmd) command -v "$what" >/dev/null 2>&1 || missing+=("$package") ;;
      file) [ -e "$what" ] || missing+=("$package") ;;
      glob) compgen -G "$what" >/dev/null || missing+=("$package") ;;
    esac
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "quorblix: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    if apt-get update -qq >/dev/null && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
      return 0
    fi
  fi
  echo "quorblix: missing packages: ${missing[*]} (install them with: apt-get install ${missing[*]})" >&2
  exit 1
}

BUILD_PACKAGES=(
  "cmd cmake:cmake"
  "cmd g++:g++"
  "cmd ninja:ninja-build"
  "file /usr/include/ncursesw/curses.h:libncurses-dev"
  "file /usr/include/SDL2/SDL.h:libsdl2-dev"
  "file /usr/include/alsa/asoundlib.h:libasound2-dev"
  "file /usr/share/unifont/unifont.hex:unifont"
)
TEST_PACKAGES=(
  "file /usr/include/gtest/gtest.h:libgtest-dev"
  "cmd tmux:tmux"
  "cmd screen:screen"
  "cmd Xvfb:xvfb"
  "cmd xdotool:xdotool"
  "cmd xterm:xterm"
  "cmd xclip:xclip"
  "cmd openbox:openbox"
  "cmd xprop:x11-utils"
  "cmd import:imagemagick"
  "file /usr/lib/python3/dist-packages/Xlib/__init__.py:python3-xlib"
  "file /usr/lib/python3/dist-packages/pyte/__init__.py:python3-pyte"
  "cmd groff:groff-base"
  "cmd desktop-file-validate:desktop-file-utils"
  "cmd appstreamcli:appstream"
  "cmd zsh:zsh"
  "cmd fish:fish"
)
# For scripts/package.sh and the package's test: CPack's Debian generator
# uses dpkg-shlibdeps and fakeroot-free dpkg-deb; lintian checks the result.
PACKAGE_PACKAGES=(
  "cmd dpkg-shlibdeps:dpkg-dev"
  "cmd lintian:lintian"
)
# brotli: the page's benchmark gives the site's size as brotli packs it.
BENCH_PACKAGES=(
  "file /usr/include/benchmark/benchmark.h:libbenchmark-dev"
  "cmd brotli:brotli"
)
# The web page: Emscripten builds it (from the Unifont of BUILD_PACKAGES),
# headless Chromium driven by Selenium tests it; npm fetches axe-core for the
# accessibility test.
WEB_PACKAGES=(
  "cmd emcc:emscripten"
  "file /usr/share/unifont/unifont.hex:unifont"
  "cmd chromium:chromium"
  "cmd chromedriver:chromium-driver"
  "file /usr/lib/python3/dist-packages/selenium/__init__.py:python3-selenium"
  "cmd npm:npm"
)
# The formatter, for scripts/format_check.sh (its layout is that of version 14).
FORMAT_PACKAGES=(
  "cmd clang-format-14:clang-format-14"
)
# The linter, for scripts/tidy.sh (its checks are those of version 14);
# run-clang-tidy-14 comes with it.
TIDY_PACKAGES=(
  "cmd clang-tidy-14:clang-tidy-14"
  "cmd run-clang-tidy-14:clang-tidy-14"
)
# clang with libFuzzer and its sanitizer runtimes, for scripts/fuzz.sh.
FUZZ_PACKAGES=(
  "cmd clang++:clang"
  "glob /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev"
)

# preset_dir PRESET: the build folder of a configure preset of
# CMakePresets.json, where every build the scripts make is named.
preset_dir() {
  cmake -DPRESET="$1" -P "$ROOT/cmake/preset_dir.cmake"
}
