# Writes the page's service worker into the site (cmake -DSITE=... -DTEMPLATE=...
# -P write_service_worker.cmake), once every other file of the site is there:
# the worker lists each file with its SHA-256 digest, and its cache is named
# after a digest of that list, so every change to any file is a new version.
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service_worker.js)
list(SORT names)
set(files "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} digest)
  if(files)
    string(APPEND files ",\n")
  endif()
  string(APPEND files "  \"${name}\": \"${digest}\"")
endforeach()
set(FILES "{\n${files}\n}")
string(SHA256 version "${FILES}")
string(SUBSTRING ${version} 0 16 VERSION)
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
