// Console output as usual, plus the CPU time of every run, so that a benchmark
// program can print how our steps compare with a baseline as ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace swf::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) cpuTime_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* ours, const char* plain) const {
        const auto a = cpuTime_.find(ours);
        const auto b = cpuTime_.find(plain);
        if (a == cpuTime_.end() || b == cpuTime_.end() || b->second <= 0) return;
        std::printf("%s / %s: %.2fx\n", ours, plain, a->second / b->second);
    }

private:
    std::map<std::string, double> cpuTime_;
};

}  // namespace swf::bench
