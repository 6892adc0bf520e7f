# The one-direction rule of cmake/Layers.cmake, checked twice:
# - bh_check_layer_links() at configure time: no library links a library of
#   a later area (every bh_library registers itself for it);
# - the bh_layer_check target at build time (part of every build): no source
#   file of an area includes a header of a later area. It runs this file in
#   script mode (cmake -P) and re-runs whenever a source file changes.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(bh_check_layer_links)
  get_property(libraries GLOBAL PROPERTY BH_LIBRARIES)
  set(errors "")
  foreach(library IN LISTS libraries)
    get_target_property(dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    bh_area_of("${rel}" area)
    list(FIND BOLTHAVEN_AREAS "${area}" rank)
    get_target_property(deps ${library} LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST libraries)
        continue()
      endif()
      get_target_property(depDir ${dep} SOURCE_DIR)
      file(RELATIVE_PATH depRel ${PROJECT_SOURCE_DIR} ${depDir})
      bh_area_of("${depRel}" depArea)
      list(FIND BOLTHAVEN_AREAS "${depArea}" depRank)
      if(depRank GREATER rank)
        string(APPEND errors "\n  ${library} (${area}) links ${dep} (${depArea}), which stands above it")
      endif()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Dependencies run only downward (cmake/Layers.cmake):${errors}")
  endif()
endfunction()

function(bh_add_layer_check)
  set(sources "")
  foreach(area IN LISTS BOLTHAVEN_AREAS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${area}/*.h ${PROJECT_SOURCE_DIR}/${area}/*.hpp ${PROJECT_SOURCE_DIR}/${area}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking that includes run only downward"
    VERBATIM)
  add_custom_target(bh_layer_check ALL DEPENDS ${stamp})
endfunction()

# Script mode: scan every source file of every area.
if(CMAKE_SCRIPT_MODE_FILE AND ROOT)
  set(errors "")
  set(count 0)
  foreach(area IN LISTS BOLTHAVEN_AREAS)
    list(FIND BOLTHAVEN_AREAS "${area}" rank)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${area}/*.h ${ROOT}/${area}/*.hpp ${ROOT}/${area}/*.cpp)
    foreach(file IN LISTS files)
      # A file of a deeper area (platform/engine inside platform) is its own.
      bh_area_of("${file}" own)
      if(NOT own STREQUAL area)
        continue()
      endif()
      math(EXPR count "${count} + 1")
      file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        bh_area_of("${header}" target)
        if(target STREQUAL "")
          continue()
        endif()
        list(FIND BOLTHAVEN_AREAS "${target}" targetRank)
        if(targetRank GREATER rank)
          string(APPEND errors "\n  ${file} (${area}) includes \"${header}\" (${target}), which stands above it")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Includes run only downward (cmake/Layers.cmake):${errors}")
  endif()
  file(WRITE ${STAMP} "${count} files checked\n")
endif()
