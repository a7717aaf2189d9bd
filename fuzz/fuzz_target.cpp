// The libFuzzer entry of one reader. fuzz/build.sh compiles this file once per target with
// HOST_FUZZ_DRIVER naming the driver (tests/fuzz_regressions/fuzz_drivers.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_regressions/fuzz_drivers.h"

#ifndef HOST_FUZZ_DRIVER
#error "HOST_FUZZ_DRIVER names the driver of the target"
#endif

// The engine's log stays off the console: millions of lines would only slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_drivers::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return HOST_FUZZ_DRIVER(data, size); }
