# The platform tests carry the program's resources, so they read the
# program's own version block.
zarn_windows_tests(platform_tests ${PROJECT_SOURCE_DIR}/tests/platform
  ${PROJECT_SOURCE_DIR}/resources/zarn.rc ${PROJECT_SOURCE_DIR}/tests/fakes/encoded_schedules.cpp)

# Version blocks the program's own cannot show: each executable reads the
# block of its own resources (none for no_block).
set(ZARN_VERSION_BLOCKS ${PROJECT_SOURCE_DIR}/tests/platform/version_blocks)
foreach(block IN ITEMS japanese us_english no_translation nul_value no_block)
  set(name version_block_${block}_tests)
  set(resources)
  if(EXISTS ${ZARN_VERSION_BLOCKS}/${block}.rc)
    set(resources ${ZARN_VERSION_BLOCKS}/${block}.rc)
  endif()
  add_executable(${name} ${ZARN_VERSION_BLOCKS}/${block}_test.cpp ${resources})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
  target_link_libraries(${name} PRIVATE zarn_platform gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZARN_WINE_ENV}")
endforeach()
