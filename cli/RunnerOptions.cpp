#include "cli/RunnerOptions.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cstdio>

namespace qb::cli {

namespace {

// Refuses a value outside lo..hi with a message naming the option and range.
CLI::Validator InRange(const std::string& option, int lo, int hi) {
    return CLI::Validator(
        [option, lo, hi](std::string& text) -> std::string {
            long long value = 0;
            std::size_t used = 0;
            try {
                value = std::stoll(text, &used, 10);
            } catch (...) {
                used = 0;
            }
            if (used == 0 || used != text.size())
                return fmt::format("{} expects a whole number in {}..{}, got \"{}\"", option, lo, hi, text);
            if (value < lo || value > hi)
                return fmt::format("{} {} is outside {}..{}", option, text, lo, hi);
            return {};
        },
        fmt::format("{}..{}", lo, hi));
}

}  // namespace

std::optional<int> ParseRunnerOptions(int argc, char** argv, RunnerOptions& options) {
    CLI::App app{"Quillbrook: simulates large wood in small forested streams.\n"
                 "Without --iterations a single run; with --iterations M a Monte Carlo run of M iterations.",
                 "quillbrook-run"};
    app.option_defaults()->always_capture_default();

    app.add_option("BASIN", options.basin, "Basin description file, relative to the working directory")
        ->capture_default_str();
    app.add_option("-C,--directory", options.workingDirectory,
                   "Working directory: species, basin and input files are read from it and results/ is written in it");
    app.add_option("--years", options.years, "Years to simulate (0..10000; default 400)")
        ->check(InRange("--years", 0, 10000));
    app.add_option("--iterations", options.iterations,
                   "Monte Carlo run of this many iterations (0..1000)")
        ->check(InRange("--iterations", 0, 1000));
    app.add_option("--print-interval", options.printInterval, "Results print interval in years (1..1000; default 10)")
        ->check(InRange("--print-interval", 1, 1000));

    app.add_flag("--check", options.check,
                 "Open the basin, list its sections, reaches, input files and species and every message "
                 "the readers raised, and exit without running (exit 1 when the basin has errors)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace qb::cli
