# The same sources for 64-bit Windows, for machines whose kernel cannot run
# 32-bit processes and so cannot run 32-bit Wine: tests run under wine64
# (CTest passes the build to scripts/wine-run).
set(ZARN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
