/*
 * Checks that LoadWindow puts a picture from the content folder on its image object, at the
 * picture's pixel size and the given offset, and clears the image when the picture is missing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "shell/LoadWindow.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class LoadWindowTest : public testing_support::EngineFixture {};

TEST_F(LoadWindowTest, SetImgaeShowsTheSpriteAtItsNativeSize) {
    auto saved = Content::Roots();
    Content::SetRoots({dataDir()});
    std::filesystem::create_directories(dataDir() / "Pics");
    // A real PNG is encoded and written, so the test runs the whole path from file to sprite.
    // Width and height differ, so swapped sides would show.
    auto png = Texture2D(64, 32, Color::white()).EncodeToPNG();
    std::ofstream(dataDir() / "Pics/load.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto* root = GameObject::Create("LoadWindow", nullptr, true);
    auto* img = GameObject::Create("img_load", root->transform(), true);
    auto* image = img->AddComponent<Image>();
    auto* win = root->AddComponent<Korvo::Main::LoadWindow>();
    // Built by hand rather than from a template, so the reference has to be set before SetImgae
    // uses it.
    win->img_load = img;
    win->SetImgae("Pics/load", {0, 132});
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->rect().width, 64);
    EXPECT_EQ(dynamic_cast<RectTransform*>(img->transform())->sizeDelta, (Vec2{64, 32}));
    EXPECT_EQ(img->transform()->localPosition(), (Vec3{0, 132, 0}));
    win->SetImgae("Pics/missing", {0, 0});  // logged; the image shows nothing
    EXPECT_EQ(image->sprite(), nullptr);
    Content::SetRoots(saved);
}

}  // namespace
