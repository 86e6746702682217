#include <Benchmarks/Support/Ratio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Files/Files.h>

extern char** environ;

namespace benchmarks {
namespace {

using platform::Seconds;

/// A batch lasts at least this long, not counting the side's `prepare`, so that reading the clock does not count.
constexpr Seconds shortestBatch = std::chrono::milliseconds(5);

/// Each set-up runs in a process of its own, so that it places the process's threads (a transfer thread, a pool) and
/// its memory afresh: where they land decides a share of its times that no number of rounds in one process evens out.
/// So a set-up runs its rounds and no more, and the time goes into set-ups instead: they are added until the median of
/// their ratios, which counts, is known to within `precision` of itself at 95% confidence, unless the benchmark has
/// taken `longestBenchmark` or reached `mostSetups`.
constexpr double precision = 0.02;
constexpr int fewestSetups = 5;
constexpr int mostSetups = 301;
constexpr Seconds longestBenchmark = std::chrono::seconds(60);

/// The hidden command line of a set-up's process: "--setup NAME FD DIRECTORY", which keeps the app's directories in
/// DIRECTORY and writes its times into the pipe FD. The directory is the caller's, which removes it however the
/// set-up ends.
constexpr std::string_view setupOption = "--setup";

struct Registered {
    std::string_view name;
    double limit;
    std::function<Times()> measure;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

/// A side's time per run in a batch of `runs`.
Seconds timePerRun(const Side& side, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        side.run();
    }
    return Seconds(std::chrono::steady_clock::now() - start) / runs;
}

/// The same for two sides of which one at least has a `prepare`: since one side's `prepare` may undo what the other's
/// set up, they take turns run by run, each run timed on its own and each `prepare` untimed.
std::pair<Seconds, Seconds> timePerRunInTurns(const Side& measured, const Side& yardstick, int runs) {
    const auto timeOnce = [](const Side& side) {
        if (side.prepare) side.prepare();
        const auto start = std::chrono::steady_clock::now();
        side.run();
        return Seconds(std::chrono::steady_clock::now() - start);
    };
    Seconds measuredTotal{};
    Seconds yardstickTotal{};
    for (int run = 0; run < runs; ++run) {
        measuredTotal += timeOnce(measured);
        yardstickTotal += timeOnce(yardstick);
    }
    return {measuredTotal / runs, yardstickTotal / runs};
}

/// The fewest runs whose times add up to `shortestBatch`. Finding it also warms the side up.
int batchSize(const Side& side) {
    timePerRun(side, 1);
    int runs = 1;
    while (timePerRun(side, runs) * runs < shortestBatch) {
        runs *= 2;
    }
    return runs;
}

/// The same for sides that take turns, of which each run is timed on its own: the fewest runs in which both sides'
/// times add up to `shortestBatch`.
int batchSizeInTurns(const Side& measured, const Side& yardstick) {
    const auto bothSides = [&](int runs) {
        const auto [measuredTime, yardstickTime] = timePerRunInTurns(measured, yardstick, runs);
        return (measuredTime + yardstickTime) * runs;
    };
    bothSides(1);
    int runs = 1;
    while (bothSides(runs) < shortestBatch) {
        runs *= 2;
    }
    return runs;
}

template <typename Value>
Value median(std::vector<Value> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The value at `share` of the way through `sorted`, which holds at least one.
double quantile(const std::vector<double>& sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - static_cast<double>(below));
}

/// Whether the median of `ratios` is known to within `precision`: the order statistics that bound a 95% confidence
/// interval of a median, whatever the distribution, lie that close to it.
bool isPrecise(std::vector<double> ratios) {
    if (ratios.empty()) return false;
    std::ranges::sort(ratios);
    const auto count = static_cast<double>(ratios.size());
    const double reach = 0.98 * std::sqrt(count);
    const auto lowest = static_cast<std::size_t>(std::max(0.0, std::floor(count / 2 - reach)));
    const auto highest = static_cast<std::size_t>(std::min(count - 1, std::ceil(count / 2 + reach)));
    return ratios[highest] - ratios[lowest] <= 2 * precision * ratios[ratios.size() / 2];
}

/// One measurement from a fresh set-up of both sides.
struct Setup {
    explicit Setup(Times measured) : times(std::move(measured)), ratio(median(times.ratios)) {}

    Times times;
    double ratio;
};

/// In a set-up's process: sets the benchmark up in `directory` and writes its times into `pipe`.
int runSetup(const Registered& benchmark, int pipe, const platform::Path& directory) {
    platform::Directories::setRoot(directory);
    // Where the session has no runtime directory, as a bare root shell has none, the set-up's own private one stands
    // in, so that toolkits that look for it do not warn at every set-up. To them an empty one is none.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime)
        ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    const Times times = benchmark.measure();
    std::string text = fmt::format("{:a} {:a}", times.measured.count(), times.yardstick.count());
    for (const double ratio : times.ratios) {
        text += fmt::format(" {:a}", ratio);
    }
    for (std::string_view rest = text; !rest.empty();) {
        const ssize_t written = write(pipe, rest.data(), rest.size());
        if (written <= 0) return EXIT_FAILURE;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return close(pipe) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// Sets `benchmark` up in a fresh process of this program, or gives nothing where that failed.
std::optional<Setup> setUpApart(const Registered& benchmark) {
    std::optional<platform::TemporaryDirectory> directory;
    try {
        directory.emplace();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return std::nullopt;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    // The writing end alone outlives the program's replacement in the set-up's process.
    if (fcntl(ends[1], F_SETFD, 0) != 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    const std::string name(benchmark.name);
    const std::string option(setupOption);
    const std::string pipe = std::to_string(ends[1]);
    const std::string path = directory->path().string();
    char program[] = "/proc/self/exe";
    char* const arguments[] = {program,
                               const_cast<char*>(option.c_str()),
                               const_cast<char*>(name.c_str()),
                               const_cast<char*>(pipe.c_str()),
                               const_cast<char*>(path.c_str()),
                               nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    close(ends[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) != 0;) {
            if (count > 0) {
                text.append(buffer, static_cast<std::size_t>(count));
            } else if (errno != EINTR) {
                break;
            }
        }
    }
    close(ends[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != EXIT_SUCCESS)
        return std::nullopt;

    std::istringstream input(text);
    std::string measured;
    std::string yardstick;
    input >> measured >> yardstick;
    std::vector<double> ratios;
    for (std::string ratio; input >> ratio;) {
        ratios.push_back(std::strtod(ratio.c_str(), nullptr));
    }
    if (measured.empty() || yardstick.empty() || ratios.empty()) return std::nullopt;
    return Setup(Times{Seconds(std::strtod(measured.c_str(), nullptr)),
                       Seconds(std::strtod(yardstick.c_str(), nullptr)), std::move(ratios)});
}

std::string readable(Seconds time) {
    const double microseconds = time.count() * 1e6;
    return microseconds < 1000 ? fmt::format("{:.2f} µs", microseconds) : fmt::format("{:.2f} ms", microseconds / 1000);
}

}  // namespace

Times compare(const Side& measured, const Side& yardstick, int rounds) {
    const bool takeTurns = measured.prepare || yardstick.prepare;
    const int runs = takeTurns ? batchSizeInTurns(measured, yardstick) : 0;
    const int measuredRuns = takeTurns ? runs : batchSize(measured);
    const int yardstickRuns = takeTurns ? runs : batchSize(yardstick);
    std::vector<Seconds> measuredTimes;
    std::vector<Seconds> yardstickTimes;
    std::vector<double> ratios;
    while (std::ssize(ratios) < rounds) {
        const auto [measuredTime, yardstickTime] =
            takeTurns ? timePerRunInTurns(measured, yardstick, runs)
                      : std::pair(timePerRun(measured, measuredRuns), timePerRun(yardstick, yardstickRuns));
        measuredTimes.push_back(measuredTime);
        yardstickTimes.push_back(yardstickTime);
        ratios.push_back(measuredTime / yardstickTime);
    }
    return {median(measuredTimes), median(yardstickTimes), std::move(ratios)};
}

Ratio::Ratio(std::string_view name, double limit, std::function<Times()> measure) {
    registry().push_back({name, limit, std::move(measure)});
}

}  // namespace benchmarks

int main(int argc, char** argv) {
    using namespace benchmarks;
    if (argc == 5 && argv[1] == setupOption) {
        for (const Registered& benchmark : registry()) {
            if (benchmark.name == argv[2]) return runSetup(benchmark, std::atoi(argv[3]), argv[4]);
        }
        return EXIT_FAILURE;
    }
    bool missed = false;
    for (const Registered& benchmark : registry()) {
        const auto& [name, limit, measure] = benchmark;
        if (argc > 1 && name != argv[1]) continue;
        std::vector<Setup> setups;
        std::vector<double> setupRatios;
        const auto start = std::chrono::steady_clock::now();
        while (std::ssize(setups) < fewestSetups ||
               (std::ssize(setups) < mostSetups && !isPrecise(setupRatios) &&
                Seconds(std::chrono::steady_clock::now() - start) < longestBenchmark)) {
            std::optional<Setup> setup = setUpApart(benchmark);
            if (!setup) {
                fmt::print(stderr, "{}: a set-up failed\n", name);
                return EXIT_FAILURE;
            }
            setupRatios.push_back(setup->ratio);
            setups.push_back(std::move(*setup));
        }
        std::ranges::sort(setups, {}, &Setup::ratio);
        const Setup& middle = setups[setups.size() / 2];
        std::vector<double> rounds;
        for (const Setup& setup : setups) {
            rounds.insert(rounds.end(), setup.times.ratios.begin(), setup.times.ratios.end());
        }
        std::ranges::sort(rounds);
        const std::string spread = fmt::format("rounds {:.2f}–{:.2f} of {}, setups {:.2f}–{:.2f} of {}",
                                               quantile(rounds, 0.25), quantile(rounds, 0.75), rounds.size(),
                                               setups.front().ratio, setups.back().ratio, setups.size());
        const bool within = middle.ratio <= limit;
        missed = missed || !within;
        fmt::print("{:<17} {:5.2f} {:5.2f} {:<4}  {:<49}  {} against {}\n", name, middle.ratio, limit,
                   within ? "ok" : "MISS", spread, readable(middle.times.measured), readable(middle.times.yardstick));
        std::fflush(stdout);
    }
    return missed ? EXIT_FAILURE : EXIT_SUCCESS;
}
