#pragma once
// Demo only: on a trigger below the platform, records each body that falls into it: logs
// it, adds a child "Fell <name>" to its own object and deactivates the fallen object.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class FallRecorder : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
    const std::vector<std::string>& fallen() const { return fallen_; }

private:
    std::vector<std::string> fallen_;
};

}  // namespace platform
