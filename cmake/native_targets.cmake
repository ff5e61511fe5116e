# Engine tests: every *_test.cpp of tests/engine/ (its rooms too) and of
# tests/base/ in one executable, with the fakes.
file(GLOB_RECURSE ZARN_ENGINE_TESTS CONFIGURE_DEPENDS tests/engine/*_test.cpp tests/base/*_test.cpp
     tests/fakes/*.cpp)
add_executable(engine_tests ${ZARN_ENGINE_TESTS})
target_compile_options(engine_tests PRIVATE ${ZARN_WARNINGS})
target_link_libraries(engine_tests PRIVATE zarn_native gmock gtest_main)
# The test framework's headers are most of a test file's compile time.
target_precompile_headers(engine_tests PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
add_test(NAME engine_tests COMMAND engine_tests)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB ZARN_BENCHMARKS CONFIGURE_DEPENDS bench/*_bench.cpp tests/fakes/*.cpp)
  add_executable(zarn_bench ${ZARN_BENCHMARKS})
  target_compile_options(zarn_bench PRIVATE ${ZARN_WARNINGS})
  target_link_libraries(zarn_bench PRIVATE zarn_native benchmark::benchmark_main)
endif()

include(${PROJECT_SOURCE_DIR}/tools/zarncheck/zarncheck.cmake)

# The scripts call only programs that scripts/install-deps or the base system
# brings.
add_test(NAME check_deps_test COMMAND bash ${PROJECT_SOURCE_DIR}/tests/scripts/check_deps_test.sh)
# No room includes a room above it.
add_test(NAME check_rooms_test COMMAND bash ${PROJECT_SOURCE_DIR}/tests/scripts/check_rooms_test.sh)
