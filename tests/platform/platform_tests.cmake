# The platform tests carry the program's resources, so they read the
# program's own version block.
zarn_windows_tests(platform_tests ${PROJECT_SOURCE_DIR}/tests/platform
  ${PROJECT_SOURCE_DIR}/resources/zarn.rc ${PROJECT_SOURCE_DIR}/tests/fakes/encoded_schedules.cpp)

# Version blocks the program's own cannot show: each executable reads the
# block of the resources linked into it, given after the block's name.
function(zarn_version_block_test block)
  set(name version_block_${block}_tests)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/platform/version_blocks/${block}_test.cpp
    ${ARGN})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
  target_link_libraries(${name} PRIVATE zarn_platform gtest_main)
  add_test(NAME ${name} COMMAND ${ZARN_WINE_RUN} $<TARGET_FILE:${name}>)
endfunction()

foreach(block IN ITEMS japanese us_english no_translation nul_value)
  zarn_version_block_test(${block} ${PROJECT_SOURCE_DIR}/tests/platform/version_blocks/${block}.rc)
endforeach()
# No version block at all: no resources.
zarn_version_block_test(no_block)

# The program whose runs the run watcher's tests follow, beside the tests.
add_executable(run_probe ${PROJECT_SOURCE_DIR}/tests/platform/run_probe.cpp)
target_compile_options(run_probe PRIVATE ${ZARN_WARNINGS})
target_link_libraries(run_probe PRIVATE shell32)
add_dependencies(platform_tests run_probe)
