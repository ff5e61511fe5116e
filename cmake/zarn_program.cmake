# zarn.exe, the scheduler's window, and the tests of its window.
add_executable(zarn WIN32 ${PROJECT_SOURCE_DIR}/zarn.cpp ${PROJECT_SOURCE_DIR}/resources/zarn_program.rc)
target_compile_options(zarn PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
target_link_libraries(zarn PRIVATE zarn_ui)

# The program the window tests associate with ".txt" and ".htm".
add_executable(param_echo ${PROJECT_SOURCE_DIR}/tests/main/param_echo.cpp)
target_compile_options(param_echo PRIVATE ${ZARN_WARNINGS})

zarn_windows_tests(main_tests ${PROJECT_SOURCE_DIR}/tests/main ${PROJECT_SOURCE_DIR}/resources/zarn.rc
  ${PROJECT_SOURCE_DIR}/tests/platform/temp_folder_fixture.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/dialog_answer_fixture.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/moved_clock_fixture.cpp)
add_dependencies(main_tests param_echo zarn zarnmark run_probe)

# The window's speed goals, timed side by side: run bench/zarn_window_bench.sh
# (bench/window/ holds Windows programs, apart from the native benchmarks).
add_executable(empty_window WIN32 ${PROJECT_SOURCE_DIR}/bench/window/empty_window.cpp)
target_compile_options(empty_window PRIVATE ${ZARN_WARNINGS})
add_executable(zarn_window_bench ${PROJECT_SOURCE_DIR}/bench/window/zarn_window_bench.cpp
  ${PROJECT_SOURCE_DIR}/resources/zarn.rc)
target_compile_options(zarn_window_bench PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
target_link_libraries(zarn_window_bench PRIVATE zarn_ui psapi)
add_dependencies(zarn_window_bench zarn empty_window)

# A hundred real programs followed to their ends while the window answers:
# run bench/run_ends_bench.sh.
add_executable(run_ends_bench ${PROJECT_SOURCE_DIR}/bench/window/run_ends_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/moved_clock_fixture.cpp ${PROJECT_SOURCE_DIR}/resources/zarn.rc)
target_compile_options(run_ends_bench PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
target_link_libraries(run_ends_bench PRIVATE zarn_ui)
add_dependencies(run_ends_bench run_probe)
