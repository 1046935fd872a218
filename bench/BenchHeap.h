// BenchHeap.h: the bytes that the C library's heap hands out, which is where
// C++ objects of a Wine program built by wineg++ live, for the benchmarks that
// report memory per item. Header only, like each benchmark program.
#pragma once

#include <malloc.h>

#include <cstddef>

inline size_t HeapBytesInUse() {
    return mallinfo2().uordblks;
}
