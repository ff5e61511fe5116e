# zarncheck, the schedule checker: a console program built natively and for
# Windows, each with its own console and quiet system, and its end-to-end
# tests (under Wine for the Windows build).
if(WIN32)
  set(zarncheck_platform win32)
  set(zarncheck_system zarn_platform)
  set(zarncheck_runner ${ZARN_WINE_RUN})
else()
  set(zarncheck_platform posix)
  set(zarncheck_system zarn_native)
  set(zarncheck_runner)
endif()

add_executable(zarncheck
  tools/zarncheck/main.cpp
  tools/zarncheck/arguments.cpp
  tools/zarncheck/console.cpp
  tools/zarncheck/console_${zarncheck_platform}.cpp
  tools/zarncheck/quiet_system.cpp
  tools/zarncheck/quiet_system_${zarncheck_platform}.cpp
  tools/zarncheck/schedule_check.cpp
  tools/zarncheck/schedule_explain.cpp
  tools/zarncheck/schedule_fix.cpp)
target_compile_options(zarncheck PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarncheck PRIVATE ${zarncheck_system})

add_test(NAME zarncheck_cli
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/zarncheck_cli_test.sh $<TARGET_FILE:zarncheck>
          ${zarncheck_runner})
