# The rooms' tests (framework/, components/) join the top's in one executable.
file(GLOB ZARN_UI_ROOM_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/ui/*/*_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/ui/*/*_fixture.cpp)
zarn_windows_tests(ui_tests ${PROJECT_SOURCE_DIR}/tests/ui ${ZARN_UI_ROOM_TESTS} ${PROJECT_SOURCE_DIR}/resources/sort_marks.rc
  ${PROJECT_SOURCE_DIR}/tests/fakes/schedule_file.cpp)

# Timed runs of the grid's speed goals; a tool to run by hand, not a test.
add_executable(grid_bench ${PROJECT_SOURCE_DIR}/tests/ui/components/grid_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/fakes/schedule_file.cpp ${PROJECT_SOURCE_DIR}/resources/sort_marks.rc)
target_compile_options(grid_bench PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
target_link_libraries(grid_bench PRIVATE zarn_ui)

# Shows a notification-area icon under a real shell; run by hand.
add_executable(tray_icon_show WIN32 ${PROJECT_SOURCE_DIR}/tests/ui/components/tray_icon_show.cpp
  ${PROJECT_SOURCE_DIR}/resources/zarn.rc)
target_compile_options(tray_icon_show PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${ZARN_WARNINGS}>)
target_link_libraries(tray_icon_show PRIVATE zarn_ui)
