# zarnmark.exe: appends a task's name and the time to a file, so that
# example schedules and the soak leave a countable trace of each launch.
add_executable(zarnmark ${PROJECT_SOURCE_DIR}/tools/zarnmark/main.cpp)
target_compile_options(zarnmark PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarnmark PRIVATE zarn_platform)

add_test(NAME zarnmark_cli
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/zarnmark_cli_test.sh $<TARGET_FILE:zarnmark>
          ${ZARN_WINE_RUN})
