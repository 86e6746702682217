#pragma once

// A benchmark is the ratio of our time to a yardstick's, both measured in the same run:
//
//     const Ratio sign("sign", 1.2, [] {
//         ...set up both sides...
//         return compare({[&] { ours(); }}, {[&] { theirs(); }});
//     });
//
// The program's `main` comes with this header. It runs every ratio, or the one named on the command line, from
// fresh set-ups, each in a process of its own with the app's directories in a temporary one, so that each places the
// threads and memory of the process anew: at least five set-ups, and more until the median of their ratios is known
// to within a few percent, or until the ratio's time is up. A set-up's ratio is the median of its rounds' ratios. It
// prints "NAME RATIO LIMIT ok|MISS" with the middle set-up's ratio, then the spread: the middle half of all rounds'
// ratios with their number, and the lowest and highest set-up's ratio with theirs. The two times close the line.
// The program exits with 1 where a ratio is above its limit, once every ratio has been printed.

#include <functional>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include <Platform/Core/Time/Date.h>

namespace benchmarks {

using benchmark::DoNotOptimize;

struct Side {
    std::function<void()> run;

    /// Called, untimed, before every `run`. Where a side has one, the two sides take turns run by run, and each run
    /// is timed on its own; otherwise each side times a batch of runs at once.
    std::function<void()> prepare;
};

struct Times {
    /// The median time of one run of each side.
    platform::Seconds measured;
    platform::Seconds yardstick;

    /// Each round's measured time over the yardstick's, in the order of the rounds.
    std::vector<double> ratios;
};

/// Times the two sides in `rounds` rounds in which they take turns, so that a change in the machine's load falls on
/// both sides of a round alike. A round times each side over a batch of runs that lasts at least 5 ms, or, where a
/// side has a `prepare`, both sides run by run in turns over runs that last at least 5 ms together.
Times compare(const Side& measured, const Side& yardstick, int rounds = 31);

/// Registers a benchmark with the program.
struct Ratio {
    Ratio(std::string_view name, double limit, std::function<Times()> measure);
};

}  // namespace benchmarks
