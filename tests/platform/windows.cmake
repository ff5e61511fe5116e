zarn_windows_tests(platform_tests ${PROJECT_SOURCE_DIR}/tests/platform)
