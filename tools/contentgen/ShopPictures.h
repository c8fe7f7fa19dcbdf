#pragma once
#include <filesystem>

namespace contentgen {

// The skin icons of every catalogue skin (named by the skin's sprite name in
// content/Games/Rondafel/BallData.json) and the calendar's small
// pictures: the sign-in day buttons. False (reported) on failure.
bool DrawShopPictures(const std::filesystem::path& out, const std::filesystem::path& content);

}  // namespace contentgen
