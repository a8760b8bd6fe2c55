# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

# Includes name their folder from the project root: #include "core/RowTable.h". A target's include
# path holds the headers of its own folder and of the targets it links, and no others, so a
# library cannot include from a layer above it:
#   zabuki_include_root(TARGET [FOLDER])   FOLDER: relative to this CMakeLists, default "."
# <build>/include/TARGET/<folder from the project root>/X.h links to each header of the folder
# and of its subfolders, except those of a subfolder with a CMakeLists.txt of its own, which is
# a library of its own (print/qt, ui/window).
function(zabuki_include_root target)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${ARGV1})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  file(GLOB_RECURSE libraries CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*/CMakeLists.txt)
  list(TRANSFORM libraries REPLACE "/CMakeLists.txt$" "/")
  foreach(header ${headers})
    set(own ON)
    foreach(library ${libraries})
      string(FIND "${header}" "${library}" at)
      if(at EQUAL 0)
        set(own OFF)
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    get_filename_component(subfolder ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${folder}/${subfolder})
    file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} RESULT failed SYMBOLIC)
    if(NOT failed STREQUAL "0")
      # No symbolic links on this system: the project root finds every folder, and only the
      # builds that have links check the layers.
      target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
      return()
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
