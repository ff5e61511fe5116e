# The parts of zarncheck that both builds share.
set(ZARNCHECK_SOURCES
  tools/zarncheck/main.cpp
  tools/zarncheck/arguments.cpp
  tools/zarncheck/console.cpp
  tools/zarncheck/quiet_system.cpp
  tools/zarncheck/schedule_check.cpp)
