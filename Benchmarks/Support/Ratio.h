#pragma once

// A benchmark is the ratio of our time to a yardstick's, both measured in the same run:
//
//     const Ratio sign("sign", 1.2, [] {
//         ...set up both sides...
//         return compare({[&] { ours(); }}, {[&] { theirs(); }});
//     });
//
// The program's `main` comes with this header. It runs every ratio, or the one named on the command line, with the
// app's directories in a temporary one, and prints "NAME RATIO LIMIT ok|MISS" and the two times.

#include <functional>
#include <string_view>

#include <benchmark/benchmark.h>

#include <Platform/Core/Time/Date.h>

namespace benchmarks {

using benchmark::DoNotOptimize;

struct Side {
    std::function<void()> run;

    /// Called, untimed, before every `run`. Without it, short runs are timed in batches.
    std::function<void()> prepare;
};

struct Times {
    platform::Seconds measured;
    platform::Seconds yardstick;
};

/// The median time of one run of each side, from rounds in which the two take turns.
Times compare(const Side& measured, const Side& yardstick, int rounds = 31);

/// Registers a benchmark with the program.
struct Ratio {
    Ratio(std::string_view name, double limit, std::function<Times()> measure);
};

}  // namespace benchmarks
