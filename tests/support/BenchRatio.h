// BenchRatio.h: one line comparing a benchmark's value of ours with another
// tool's, for the benchmarks that run both.
#pragma once

#include <cstdio>
#include <map>
#include <string>

// Prints "what: ours / theirs = ratio" when both values were measured.
inline void PrintBenchRatio(const char* what, const std::map<std::string, double>& values,
                            const char* ours, const char* theirs) {
    const auto o = values.find(ours);
    const auto t = values.find(theirs);
    if (o != values.end() && t != values.end() && t->second > 0)
        std::printf("%s: %.3f / %.3f = %.3f\n", what, o->second, t->second, o->second / t->second);
}
