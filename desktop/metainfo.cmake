# Writes the AppStream metainfo from its template: the version, and where a
# web address is given, the home page and the screenshot published there.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=... [-DWEB_ADDRESS=https://...] -P metainfo.cmake
set(QUORBLIX_METAINFO_WEB "")
if(WEB_ADDRESS)
  string(REGEX REPLACE "/$" "" WEB_ADDRESS "${WEB_ADDRESS}")
  string(CONCAT QUORBLIX_METAINFO_WEB
    "  <url type=\"homepage\">${WEB_ADDRESS}/</url>\n"
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The main screen, filled with names</caption>\n"
    "      <image>${WEB_ADDRESS}/screenshot.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
set(PROJECT_VERSION ${VERSION})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
