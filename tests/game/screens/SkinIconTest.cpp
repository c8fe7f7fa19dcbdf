// Every skin's baked icon is what its model looks like now: each is photographed again with
// the same camera and light and compared with the file the build wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/BallData.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/SkinIconStudio.h"
#include "platform/assets/AssetGroup.h"
#include "platform/render/Texture2D.h"
#include "support/OffscreenWindowFixture.h"

using Korvo::Rondafel::SkinIconStudio;

namespace {

class SkinIconTest : public testing_support::OffscreenWindowFixture {
protected:
    SkinIconTest() : OffscreenWindowFixture(SkinIconStudio::kSize, SkinIconStudio::kSize) {}
    void SetUp() override {
        OffscreenWindowFixture::SetUp();
        if (IsSkipped()) return;
        assets = std::make_unique<platform::AssetGroup>("Rondafel");
        auto* data = assets->Load<Korvo::Rondafel::BallData>("Games/Rondafel/BallData");
        ASSERT_NE(data, nullptr);
        skins = SkinIconStudio::Catalogue(*data);
        studio = std::make_unique<SkinIconStudio>(*assets, [this] { Frame(); });
    }
    void TearDown() override {
        studio.reset();
        assets.reset();
        OffscreenWindowFixture::TearDown();
    }
    std::unique_ptr<platform::AssetGroup> assets;
    std::vector<SkinIconStudio::Entry> skins;
    std::unique_ptr<SkinIconStudio> studio;
};

// Pixels whose colour differs by more than a rounding step in some channel.
int DifferentPixels(const platform::Texture2D& a, const platform::Texture2D& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            platform::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            if (std::abs(p.r - q.r) > 16 || std::abs(p.g - q.g) > 16 || std::abs(p.b - q.b) > 16)
                ++n;
        }
    return n;
}

TEST_F(SkinIconTest, EveryIconIsAFreshPictureOfItsModel) {
    ASSERT_GT(skins.size(), 40u);
    const std::string root = RONDAFEL_GENERATED_CONTENT_DIR;
    for (const auto& entry : skins) {
        SCOPED_TRACE(entry.skin->sprite);
        auto baked = platform::Texture2D::FromFile(root + "/" + entry.skin->sprite + ".png");
        ASSERT_NE(baked, nullptr) << "no icon baked";
        auto fresh = studio->Render(entry);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(baked->width(), fresh->width());
        ASSERT_EQ(baked->height(), fresh->height());
        // A different model changes thousands of pixels; rounding changes next to none.
        EXPECT_LE(DifferentPixels(*baked, *fresh), baked->width() * baked->height() / 500)
            << "the icon does not show the model as it is now";
    }
}

TEST_F(SkinIconTest, DifferentModelsMakeDifferentIcons) {
    // The check above can fail: the rabbit's picture is not the pig's.
    ASSERT_GE(skins.size(), 4u);
    auto a = studio->Render(skins[2]), b = studio->Render(skins[3]);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(DifferentPixels(*a, *b), a->width() * a->height() / 100);
}

}  // namespace
