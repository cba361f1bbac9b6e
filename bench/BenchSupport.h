#pragma once
// Runs the registered benchmarks and keeps each one's time per iteration, so a
// program can print its ratios against the baseline measured in the same run.

#include <map>
#include <string>

namespace kartolo::bench {

// Runs everything registered; returns real time per iteration in seconds by
// benchmark name (arguments stripped), the median of the repetitions for a
// benchmark that repeats.
// With `cpuTime` the times are the process's CPU time instead: for
// benchmarks on one thread that the machine's other work should not charge
// with the time it held the processor.
std::map<std::string, double> RunAll(int argc, char** argv, bool cpuTime = false);

// Prints "RATIO <name> <value>".
void PrintRatio(const std::string& name, double value);

}  // namespace kartolo::bench
