# The 32-bit Windows product, linked statically so the executables need no
# MinGW runtime DLL.
enable_language(RC)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX STRICT)
add_link_options(-static -static-libgcc -static-libstdc++)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  # Doubles in SSE registers, not the x87's 80-bit ones: a date-time computed
  # twice must compare equal, as it does in the 64-bit build.
  add_compile_options(-msse2 -mfpmath=sse)
endif()
