# The 32-bit Windows product, linked statically so the executables need no
# MinGW runtime DLL.
enable_language(RC)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX STRICT)
add_link_options(-static -static-libgcc -static-libstdc++)
