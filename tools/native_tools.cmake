# zarncheck, the schedule checker, and its end-to-end tests.
include(${PROJECT_SOURCE_DIR}/tools/zarncheck/sources.cmake)

add_executable(zarncheck ${ZARNCHECK_SOURCES}
  tools/zarncheck/console_posix.cpp
  tools/zarncheck/quiet_system_posix.cpp)
target_compile_options(zarncheck PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarncheck PRIVATE zarn_native)

add_test(NAME zarncheck_cli
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/zarncheck_cli_test.sh $<TARGET_FILE:zarncheck>)
