# What every target of the project is built with: the program's libraries and
# executables, the tests, the benchmarks, the fuzz targets and the build
# tools. Each calls quorblix_set_options(target) once, right after it is
# made, so that the flags are the same everywhere and written only here.

# Includes name a file from the top of the tree ("screen/console.h"). The
# folder comes as a linked library's would, after a target's own folders.
add_library(quorblix_include_path INTERFACE)
target_include_directories(quorblix_include_path INTERFACE ${PROJECT_SOURCE_DIR})

# The options are the top-level list's (QUORBLIX_WERROR and the sanitizers).
function(quorblix_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -ffunction-sections -fdata-sections)
  if(QUORBLIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The warnings are gcc's -Wconversion: clang's (and so Emscripten's) also
  # warns about every change of sign.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  # The page's program is built as Emscripten builds by default, without
  # exception catching (catching in JavaScript weighs a third of the page,
  # and Asyncify takes no WebAssembly exceptions): nothing it runs may rely
  # on a catch. Its runs end in the host (Host::FinishRun), never unwinding.
  if(EMSCRIPTEN)
    # The page's program is optimised as one whole at its link: code no path
    # reaches goes, and what one caller alone calls is inlined there.
    target_compile_options(${target} PRIVATE -flto)
    target_link_options(${target} PRIVATE -flto)
  endif()
  # The fuzz targets run under the same two sanitizers as the sanitized suite.
  if(QUORBLIX_SANITIZE OR QUORBLIX_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QUORBLIX_THREAD_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  target_link_libraries(${target} PRIVATE quorblix_include_path)
endfunction()

# quorblix_check_links(library): an executable of every object of the
# library, linked with only the libraries it declares. A call into a layer
# above, or into a host the library does not link, is then an undefined
# reference here even where the program itself still links (it has every
# layer). Built by default, so that such a call fails the build.
function(quorblix_check_links library)
  if(EMSCRIPTEN)
    # The native build checks the same libraries; the page's own link, the
    # web host's calls into the page's script.
    return()
  endif()
  add_executable(${library}_links ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
  quorblix_set_options(${library}_links)
  target_link_libraries(${library}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
