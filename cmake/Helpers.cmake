# bh_library(name SOURCES ... DEPS ...): a library of the tree. Headers are
# included from the project root, e.g. "platform/engine/scene.h".
function(bh_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  bh_speed_up(${name})
  set_property(GLOBAL APPEND PROPERTY BH_LIBRARIES ${name})
endfunction()

# bh_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with
# CTest, one CTest entry per test case.
function(bh_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock)
  bh_speed_up(${name} KIND test)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bh_bench(name SOURCES ... DEPS ...): a Google Benchmark executable in
# build/bench/. Benchmarks are not tests; run them by hand.
function(bh_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark_main)
  bh_speed_up(${name})
endfunction()

# bh_fuzz(name SOURCES ... DEPS ... CORPUS dir...): a libFuzzer target. With
# BOLTHAVEN_FUZZ (clang) it is a fuzzer in build/tests/ (every library of
# the build is then instrumented with ASan and UBSan, see the top
# CMakeLists); otherwise the same entry point is linked with a small main
# that replays the seed corpus, registered with CTest as Fuzz.<name>.
function(bh_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  if(BOLTHAVEN_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay.cpp)
    add_test(NAME Fuzz.${name} COMMAND ${name} ${A_CORPUS})
    set_tests_properties(Fuzz.${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
