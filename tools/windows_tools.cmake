# zarncheck.exe, the schedule checker: a console program beside the
# scheduler, and its end-to-end tests under Wine.
include(${PROJECT_SOURCE_DIR}/tools/zarncheck/sources.cmake)

add_executable(zarncheck ${ZARNCHECK_SOURCES}
  tools/zarncheck/console_win32.cpp
  tools/zarncheck/quiet_system_win32.cpp)
target_compile_options(zarncheck PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarncheck PRIVATE zarn_platform)

add_test(NAME zarncheck_cli
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/zarncheck_cli_test.sh $<TARGET_FILE:zarncheck>
          ${ZARN_WINE_RUN})
include(${PROJECT_SOURCE_DIR}/tools/zarnmark/zarnmark.cmake)
