// The entry point every fuzz target defines: libFuzzer calls it with each
// input it makes up, and the replay program calls it with each seed file.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
