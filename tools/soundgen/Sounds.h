#pragma once
// The game's sound effects and its two music loops, each made from code.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Clip {
    std::string name;  // the file name without ".wav"
    std::function<Buffer()> make;
};

std::vector<Clip> Effects();
std::vector<Clip> Music();

}  // namespace soundgen
