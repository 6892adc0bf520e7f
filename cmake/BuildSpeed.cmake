# Build time. A clean build must fit a small (2-core) machine, so:
# - one precompiled header per kind of target (libraries and executables,
#   tests), built once by a donor target and reused by every target of that
#   kind (bh_speed_up below; bh_library, bh_test and bh_bench opt in);
# - unity builds: the files of a target compiled in batches, so headers are
#   parsed and inline code compiled once per batch instead of once per file.
#   Names in a file's anonymous namespace share the batch with its
#   neighbours' and must differ from theirs;
# - the faster linker when the machine has one (lld, else gold).
# BOLTHAVEN_PCH=OFF builds without the shared headers, which shows a file
# that forgot an include.
option(BOLTHAVEN_PCH "Reuse shared precompiled headers across targets" ON)
option(BOLTHAVEN_UNITY "Compile each target's files in batches (unity build)" ON)
set(BOLTHAVEN_UNITY_BATCH 16 CACHE STRING "Files per unity batch")

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(BOLTHAVEN_PCH OFF)
endif()

include(CheckLinkerFlag)
foreach(linker lld gold)
  check_linker_flag(CXX "-fuse-ld=${linker}" BOLTHAVEN_HAVE_LD_${linker})
  if(BOLTHAVEN_HAVE_LD_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()

# The donors: empty targets whose only job is to build the shared headers with
# the flags every target of their kind has.
if(BOLTHAVEN_PCH)
  add_library(bh_pch_common STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/donor.cpp)
  target_include_directories(bh_pch_common PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bh_pch_common PRIVATE glm::glm fmt::fmt)
  target_precompile_headers(bh_pch_common PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/common.h)

  add_library(bh_pch_test STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/donor.cpp)
  target_include_directories(bh_pch_test PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bh_pch_test PRIVATE glm::glm fmt::fmt GTest::gtest GTest::gmock)
  target_precompile_headers(bh_pch_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/test.h)
endif()

# bh_speed_up(target KIND common|test): the target is built in unity batches
# and reuses the shared precompiled header of its kind.
function(bh_speed_up target)
  cmake_parse_arguments(A "" "KIND" "" ${ARGN})
  if(NOT A_KIND)
    set(A_KIND common)
  endif()
  if(BOLTHAVEN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BOLTHAVEN_UNITY_BATCH})
    # Types of a file's anonymous namespace inside its classes are fine in
    # a batch; the warning is meant for headers.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(BOLTHAVEN_PCH)
    target_precompile_headers(${target} REUSE_FROM bh_pch_${A_KIND})
    # The shared header is only valid with fmt's definitions, which come
    # with its target.
    target_link_libraries(${target} PRIVATE fmt::fmt)
  endif()
endfunction()
