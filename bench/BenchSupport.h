#pragma once
// Runs the registered benchmarks and keeps each one's time per iteration, so a
// program can print its ratios against the baseline measured in the same run.

#include <map>
#include <string>

namespace kartolo::bench {

// Runs everything registered; returns real time per iteration in seconds by
// benchmark name (arguments stripped), the median of the repetitions for a
// benchmark that repeats.
std::map<std::string, double> RunAll(int argc, char** argv);

// Prints "RATIO <name> <value>".
void PrintRatio(const std::string& name, double value);

}  // namespace kartolo::bench
