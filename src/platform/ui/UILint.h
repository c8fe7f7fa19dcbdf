#pragma once
// A layout check of what the UI shows right now, as a player would judge it: texts that run
// into other texts or into pictures they do not sit on, things outside their panel or cut
// off by the screen's edge, and texts too small to read. Each finding is one line naming the
// objects by their path.
//
// Popups dim what lies under them: a picture over the whole screen that is at least a third
// opaque starts a new layer, and only what is drawn in the same layer is compared.
// A panel is an object named "Panel" (or ending in "Panel") that draws a picture; what lies
// under it must stay inside it (texts wholly, other pictures with their centre, so a close
// button may sit on the corner).
#include <string>
#include <vector>

namespace platform {

class UILint {
public:
    struct Options {
        // The smallest glyph size allowed, as a share of the screen's height.
        float minTextShare = 0.015f;
        // Objects whose path contains one of these follow the world (name tags, floating
        // markers): they are checked for size only.
        std::vector<std::string> movingItems;
    };
    // The findings for the UI as it is laid out now; empty when all is well.
    static std::vector<std::string> Check(const Options& options);
};

}  // namespace platform
