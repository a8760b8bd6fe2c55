# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Run by the build (cmake -P): draws the SVG icon as PNG images with rsvg-convert and writes them
# into a header as byte arrays, one for each size, with a table of them.
#   cmake -DRSVG=<rsvg-convert> -DSVG=<icon.svg> -DOUT=<header> -DSIZES="16;32" -P DrawIcon.cmake
get_filename_component(dir ${OUT} DIRECTORY)
set(text "// Made by the build from ${SVG}.\n#pragma once\n\n#include <cstddef>\n\n")
set(table "")
foreach(size ${SIZES})
  set(png ${dir}/icon-${size}.png)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${png} ${SVG}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${png} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
         bytes "${bytes}")
  string(APPEND text "inline constexpr unsigned char kIconPng${size}[] = {\n  ${bytes}\n};\n")
  string(APPEND table "    {${size}, kIconPng${size}, sizeof kIconPng${size}},\n")
endforeach()
string(APPEND text "
struct IconPng {
  int size;
  const unsigned char* data;
  std::size_t length;
};
inline constexpr IconPng kIconPngs[] = {
${table}};
")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
