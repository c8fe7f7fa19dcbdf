#pragma once
// The match screens' pictures: buttons, panels, the gold coin, trophies, digits, the kill
// pictures, boost icons, the gift box and the hall's sky, in one bright casual style.
#include <filesystem>

namespace contentgen {

// Writes them under OUTDIR/Games/Rondafel/Sprites/UI; false (with a message) on failure.
bool WriteUISprites(const std::filesystem::path& outDir);

}  // namespace contentgen
