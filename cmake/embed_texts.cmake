# Writes a C++ file that holds text files as character arrays, so that a
# page template kept in the source tree is part of the program.
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns>
#         -DTEXTS="<name>=<file>;<name>=<file>..." -P embed_texts.cmake
# Each <name> becomes `extern const char <name>[]`, the file's bytes and a 0.
set(code "// Made by cmake/embed_texts.cmake from the files named below; do not edit.\n")
string(APPEND code "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(text IN LISTS TEXTS)
  string(REPLACE "=" ";" parts "${text}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${file}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(REGEX REPLACE "(('[^']+',){16})" "\\1\n" bytes "${bytes}")
  get_filename_component(shown "${file}" NAME)
  string(APPEND code "\n// ${shown}\nextern const char ${name}[] = {\n${bytes}0};\n")
endforeach()
string(APPEND code "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${code}")
