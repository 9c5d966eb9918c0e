# Writes the page's script library that carries the files the page ships
# (the shapes), as the page's file system puts them in its shipped folder:
#   cmake -DOUTPUT=<file.js> -DFILES=<file;file> -P write_shipped_files.cmake
# Each file is held as hexadecimal text, so that every byte (CR LF among
# them) reaches the game as it is in the source tree.
set(entries "")
foreach(file IN LISTS FILES)
  file(READ ${file} bytes HEX)
  get_filename_component(name ${file} NAME)
  string(APPEND entries "    '${name}': '${bytes}',\n")
endforeach()
file(WRITE ${OUTPUT}.new
  "// Written by the build: the files the page ships, in hexadecimal.\n"
  "mergeInto(LibraryManager.library, {\n"
  "  $PageShipped: {\n${entries}  },\n"
  "});\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
