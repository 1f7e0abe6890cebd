# Writes the site's service worker from its template: the list of the site's
# files and a version named by their contents, so that every build that
# changes a file has a worker and a cache of its own. Any other file in the
# folder (one an older build left there) is removed: the folder is the site
# the worker keeps.
#   cmake -DSITE=folder -DTEMPLATE=service_worker.js.in -DFILES="a;b;..." -P service_worker.cmake
cmake_policy(VERSION 3.24)
set(digests "")
set(list "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND list ", '${file}'")
endforeach()
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  if(NOT file IN_LIST FILES AND NOT file STREQUAL "service_worker.js")
    file(REMOVE_RECURSE ${SITE}/${file})
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES ${list})
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
