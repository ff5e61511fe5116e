# Native (Linux) build of the portable engine: its tests run under
# AddressSanitizer and UndefinedBehaviorSanitizer; benchmarks build without.
option(ZARN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(ZARN_FUZZ "Build the libFuzzer targets only (needs clang)" OFF)

if(ZARN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(ZARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
