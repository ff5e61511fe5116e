set(ZARN_WIN32_LIBS shell32 ole32 version advapi32 user32 gdi32 comctl32 comdlg32 msimg32 powrprof)

file(GLOB ZARN_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
add_library(zarn_platform STATIC ${ZARN_PLATFORM_SOURCES})
target_compile_options(zarn_platform PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarn_platform PUBLIC zarn_engine ${ZARN_WIN32_LIBS})
# windows.h is most of a Windows file's compile time: parsed once per target.
# Never for the engine, which must not see it.
target_precompile_headers(zarn_platform PRIVATE <windows.h>)

file(GLOB_RECURSE ZARN_UI_SOURCES CONFIGURE_DEPENDS ui/*.cpp)
add_library(zarn_ui STATIC ${ZARN_UI_SOURCES})
target_compile_options(zarn_ui PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarn_ui PUBLIC zarn_platform)
target_precompile_headers(zarn_ui PRIVATE <windows.h>)

# Every Windows test runs under Wine through this wrapper, so that the Wine
# settings (scripts/wine-settings) are written once for CTest and for
# scripts/wine-env. It goes before the executable and its arguments.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZARN_WINDOWS_ARCH win64)
else()
  set(ZARN_WINDOWS_ARCH win32)
endif()
set(ZARN_WINE_RUN bash ${PROJECT_SOURCE_DIR}/scripts/wine-run ${ZARN_WINDOWS_ARCH} ${CMAKE_BINARY_DIR})

# One test executable per folder of tests; each links what its folder tests
# and the program's resource script (sort marks, icon, version block).
function(zarn_windows_tests name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp ${folder}/*_fixture.cpp)
  add_executable(${name} ${sources} ${ARGN})
  # The tests' own code unoptimised: they call the libraries built as
  # shipped, and optimising the test macros costs more than the tests run.
  target_compile_options(${name} PRIVATE ${ZARN_WARNINGS} -O0)
  target_link_libraries(${name} PRIVATE zarn_ui gmock gtest_main)
  target_precompile_headers(${name} PRIVATE <windows.h> <gmock/gmock.h> <gtest/gtest.h>)
  add_test(NAME ${name} COMMAND ${ZARN_WINE_RUN} $<TARGET_FILE:${name}>)
endfunction()

include(${PROJECT_SOURCE_DIR}/tests/platform/platform_tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/ui/ui_tests.cmake)
include(${PROJECT_SOURCE_DIR}/tools/zarncheck/zarncheck.cmake)
include(${PROJECT_SOURCE_DIR}/tools/zarnmark/zarnmark.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/zarn_program.cmake)
