// BenchRatio.h: the reporter of the benchmarks that run our code beside another
// program doing the same work: it prints as usual, keeps each benchmark's values
// and ends with lines comparing ours with theirs.
#pragma once

#include "native/benchmark.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps, per benchmark (its name up to the first '/'), "seconds" (real time),
    // "cpu_s" (processor time, unless the run counts its own under that name, as
    // one timing other processes does) and every counter of the run by its name.
    // With --benchmark_repetitions the values are the medians.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const std::string name = run.benchmark_name().substr(0, run.benchmark_name().find('/'));
            m_values["seconds"][name] = run.GetAdjustedRealTime() / 1000.0;
            m_values["cpu_s"][name] = run.GetAdjustedCPUTime() / 1000.0;
            for (const auto& counter : run.counters)
                m_values[counter.first][name] = counter.second.value;
        }
    }

    // The kept value of one benchmark; false when it has none.
    bool Find(const std::string& value, const std::string& bench, double* found) const {
        const auto values = m_values.find(value);
        if (values == m_values.end())
            return false;
        const auto it = values->second.find(bench);
        if (it == values->second.end())
            return false;
        *found = it->second;
        return true;
    }

    // Prints "what: ours / theirs = ratio" when both benchmarks have the value.
    void PrintRatio(const std::string& what, const std::string& value, const std::string& ours,
                    const std::string& theirs) const {
        double o = 0, t = 0;
        if (Find(value, ours, &o) && Find(value, theirs, &t) && t > 0)
            std::printf("%s: %.3f / %.3f = %.3f\n", what.c_str(), o, t, o / t);
    }

private:
    std::map<std::string, std::map<std::string, double>> m_values;
};
