#pragma once
#include <memory>

#include "platform/render/Texture2D.h"

namespace contentgen {

// The arena module's loading picture: the floating arena over the water with three
// balls on it, under the game's name.
std::unique_ptr<platform::Texture2D> DrawLoadingPicture();

}  // namespace contentgen
