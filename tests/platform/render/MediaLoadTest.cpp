// Pictures and sounds read from content through the asset groups.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Points Content at the test's own data directory, so a load finds just what the test wrote there.
// The roots are reached through Content itself, not through the fixture, so SetUp keeps the old
// list and TearDown must put it back or later tests would search the wrong place.
class MediaLoadTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = Content::Roots();
        Content::SetRoots({dataDir()});
    }
    void TearDown() override {
        Content::SetRoots(saved_);
        EngineFixture::TearDown();
    }
    // The folders are made first because an ofstream doesn't create them. The stream is a
    // temporary, so it is flushed and closed at the end of its statement and the file is complete
    // when a load follows.
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        auto p = dataDir() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::filesystem::path> saved_;
};

TEST_F(MediaLoadTest, SpritesComeFromPngFilesWithAnOptionalBorderAndPivot) {
    Texture2D pic(40, 20, {1, 0, 0, 1});
    Write("Games/X/Sprites/btn.png", pic.EncodeToPNG());
    std::string meta = R"({"border": [4, 5, 6, 7], "pivot": [0, 1]})";
    Write("Games/X/Sprites/btn.sprite.json", std::vector<uint8_t>(meta.begin(), meta.end()));
    AssetGroup group("X");
    auto* s = group.Load<Sprite>("Games/X/Sprites/btn");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect(), (Rect{0, 0, 40, 20}));
    // Right is the third number of the border array, so [4, 5, 6, 7] gives 6.
    EXPECT_EQ(s->border().right, 6);
    EXPECT_EQ(s->normalizedPivot(), (Vec2{0, 1}));
    EXPECT_EQ(s->texture()->GetPixel(3, 3), Color::red());
    EXPECT_EQ(group.Load<Sprite>("Games/X/Sprites/btn"), s);  // cached
    auto* t = group.Load<Texture2D>("Games/X/Sprites/btn");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 40);
}

TEST_F(MediaLoadTest, MissingOrBrokenMediaGiveNothing) {
    // The opening bytes are those of a real PNG signature, but the rest is wrong, so the load has
    // to fail on more than the first four.
    Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2});
    AssetGroup group("X");
    EXPECT_EQ(group.Load<Sprite>("broken"), nullptr);
    EXPECT_EQ(group.Load<Sprite>("none"), nullptr);
    EXPECT_EQ(group.Load<AudioClip>("broken"), nullptr);
    EXPECT_EQ(group.Load<Sprite>("../outside"), nullptr);
}

TEST_F(MediaLoadTest, ClipsComeFromWavFiles) {
    // 2 channels * 11025 samples at 11025 Hz make 22050 interleaved values.
    std::vector<int16_t> samples(2 * 11025, 1000);  // one second of stereo
    auto made = AudioClip::Create("beep", samples, 2, 11025);
    ASSERT_NE(made, nullptr);
    Write("Sounds/beep.wav", made->bytes());
    AssetGroup group("X");
    auto* clip = group.Load<AudioClip>("Sounds/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-3f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->name(), "beep");
}

}  // namespace
