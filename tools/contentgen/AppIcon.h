#pragma once
// The application icon: the game's ball, glossy and big, on its floating arena over the
// water, in a rounded square (256 x 256, transparent corners).
#include <memory>

#include "platform/render/Texture2D.h"

namespace contentgen {

std::unique_ptr<platform::Texture2D> DrawAppIcon();

}  // namespace contentgen
