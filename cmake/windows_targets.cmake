set(ZARN_WIN32_LIBS shell32 version advapi32 user32 gdi32 comctl32 comdlg32 msimg32)

file(GLOB ZARN_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
add_library(zarn_platform STATIC ${ZARN_PLATFORM_SOURCES})
target_compile_options(zarn_platform PRIVATE ${ZARN_WARNINGS})
target_link_libraries(zarn_platform PUBLIC zarn_engine ${ZARN_WIN32_LIBS})

file(GLOB_RECURSE ZARN_UI_SOURCES CONFIGURE_DEPENDS ui/*.cpp)
if(ZARN_UI_SOURCES)
  add_library(zarn_ui STATIC ${ZARN_UI_SOURCES})
  target_compile_options(zarn_ui PRIVATE ${ZARN_WARNINGS})
  target_link_libraries(zarn_ui PUBLIC zarn_platform)
endif()

# Wine runs every Windows test: a prefix inside the build tree, code page 932.
set(ZARN_WINE_ENV
  WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
  WINEDEBUG=-all
  LC_ALL=ja_JP.UTF-8)

# One test executable per folder of tests; each links what its folder tests
# and the program's resource script (sort marks, icon, version block).
function(zarn_windows_tests name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp ${folder}/*_fixture.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${ZARN_WARNINGS})
  target_link_libraries(${name} PRIVATE zarn_platform gmock gtest_main)
  if(TARGET zarn_ui)
    target_link_libraries(${name} PRIVATE zarn_ui)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZARN_WINE_ENV}")
endfunction()

foreach(extra IN ITEMS tests/platform tests/ui ui tools)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${extra}/windows.cmake)
    include(${PROJECT_SOURCE_DIR}/${extra}/windows.cmake)
  endif()
endforeach()
