#pragma once
// rondafel --ui-lint: opens every window of the game in turn, in the states a player sees
// them (the shop on each tab, the calendar before and after signing, the gift box ready and
// counting down, both awards, the finish screen won and lost, the free-trial offer of each
// kind, ...), checks each layout with the UI toolkit's lint and prints one line per finding.
// The run ends with exit code 1 when anything was found, 0 when nothing was. Given a folder,
// it also writes a screenshot of every state there.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class UILintTour : public platform::Component {
public:
    struct Options {
        std::string shots;  // folder for one PNG per state; empty: none
    };
    static Options& options();

    void Start() override;

private:
    platform::Routine Run();
    platform::Routine Settle(float seconds);
    // Lints what the screen shows now under the state's name (and photographs it).
    platform::Routine Look(const std::string& state);
    static void Press(const char* path);

    std::vector<std::string> findings_;
};

}  // namespace Korvo::Rondafel
