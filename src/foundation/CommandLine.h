#pragma once
// The command line as the layers above the engine see it: each adds its own options here
// before the executable parses them, so only the executable knows the parser.
#include <cstdio>
#include <string>

class CommandLine {
public:
    // What a numeric option accepts besides being a number.
    enum class Range { Any, Positive, NonNegative };

    virtual ~CommandLine() = default;

    // `needs`: the name of a flag without which the option is refused ("" for none).
    virtual void Flag(const std::string& name, bool& value, const std::string& help,
                      const std::string& needs = "") = 0;
    virtual void Option(const std::string& name, std::string& value, const std::string& help,
                        const std::string& needs = "") = 0;
    virtual void Option(const std::string& name, int& value, const std::string& help,
                        Range range = Range::Any, const std::string& needs = "") = 0;

    // A value refused after parsing, as a refused command line is: one line naming the
    // option and the problem, then "see --help"; returns the exit code 2.
    static int Refuse(const std::string& program, const std::string& problem) {
        std::fprintf(stderr, "%s: %s; see --help\n", program.c_str(), problem.c_str());
        return 2;
    }
};
