# Writes the site's service worker from its template: the list of the site's
# files and a version named by their contents, so that every build that
# changes a file has a worker and a cache of its own.
#   cmake -DSITE=folder -DTEMPLATE=service_worker.js.in -DFILES="a;b;..." -P service_worker.cmake
set(digests "")
set(list "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES ${list})
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
