#pragma once
// Command-line conventions shared by the game and its tools (rondafel, rondafel-gateway,
// rondafel-devserver): --help and --version exit 0; a refused command line is one line on
// stderr naming the option and the problem, then "see --help", and exits 2; ranges are said
// in words. --version comes from CommandLineVersion.h, which only the programs' main files
// include (it changes with every commit).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommandLine.h"

namespace cmdline {

namespace detail {
inline std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
inline bool ParseNumber(const std::string& text, double& v) {
    try {
        size_t used = 0;
        v = std::stod(text, &used);
        return used == text.size() && std::isfinite(v);
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace detail

// The value must be a finite number of at least `min`.
inline CLI::Validator AtLeast(double min) {
    return CLI::Validator(
        [min](std::string& text) {
            double v = 0;
            if (!detail::ParseNumber(text, v)) return std::string("must be a number, not ") + text;
            if (v < min) return "must be " + detail::Number(min) + " or more, not " + text;
            return std::string();
        },
        ">=" + detail::Number(min));
}

// The value must be a finite number from `min` to `max`.
inline CLI::Validator Between(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            double v = 0;
            if (!detail::ParseNumber(text, v)) return std::string("must be a number, not ") + text;
            if (v < min || v > max)
                return "must be from " + detail::Number(min) + " to " + detail::Number(max) +
                       ", not " + text;
            return std::string();
        },
        detail::Number(min) + ".." + detail::Number(max));
}

// Parses the command line. Returns -1 when the program should run, otherwise the exit
// code (0 after --help or --version).
template <typename... Args>
int Parse(CLI::App& app, Args&&... args) {
    try {
        app.parse(std::forward<Args>(args)...);
        return -1;
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return CommandLine::Refuse(app.get_name(), e.what());
    }
}
// The arguments in their order (CLI11 takes a list last first).
inline int Parse(CLI::App& app, std::vector<std::string> args) {
    std::reverse(args.begin(), args.end());
    return Parse<std::vector<std::string>&>(app, args);
}

// A refused value found after parsing: the same one line and exit code as a parse error.
inline int Refuse(const std::string& program, const std::string& problem) {
    return CommandLine::Refuse(program, problem);
}

}  // namespace cmdline
