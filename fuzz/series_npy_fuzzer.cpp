// libFuzzer harness: each input is a file's bytes given to fuzz::readSeriesNpy (targets.h).

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::runHarness(fuzz::readSeriesNpy, data, size);
}
