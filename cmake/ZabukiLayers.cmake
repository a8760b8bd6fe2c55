# Includes name their folder from the project root: #include "core/RowTable.h". A target's include
# path holds the headers of its own folder and of the targets it links, and no others, so a
# library cannot include from a layer above it:
#   zabuki_include_root(TARGET [FOLDER])   FOLDER: relative to this CMakeLists, default "."
# <build>/include/TARGET/<folder from the project root>/X.h links to each header of the folder
# (not of its subfolders, which are libraries of their own).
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
  file(GLOB headers CONFIGURE_DEPENDS ${source}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} RESULT failed SYMBOLIC)
    if(NOT failed STREQUAL "0")
      # No symbolic links on this system: the project root finds every folder, and only the
      # builds that have links check the layers.
      target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
      return()
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
