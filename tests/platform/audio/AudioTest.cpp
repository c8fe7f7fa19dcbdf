/*
 * Plays generated tones through audio sources and checks when they count as playing, then checks
 * how clips are read from bytes and from files. The source tests run twice, with and without an
 * open device, and move engine time with Advance, so they expect the same timing in both modes.
 * Clips are held by the test and handed to sources as raw pointers, so a clip is declared before
 * the playing begins and outlives it. The clip tests at the end need no engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// The vector holds seconds * rate samples for each channel, interleaved: 0.5 s of mono is 11025
// samples, 1 s of stereo is 44100. The amplitude of 8000 stays well inside the 16-bit range.
std::unique_ptr<AudioClip> Tone(float seconds, int channels = 1) {
    const int rate = 22050;
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate) * channels);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    return AudioClip::Create("tone", s, channels, rate);
}

// Runs with the sound device closed (headless) and open on SDL's dummy driver: sources
// must behave the same either way.
class AudioTest : public testing_support::EngineFixture,
                  public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (GetParam()) {
            // SDL picks its driver when audio starts, so the variable is set before Open.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!AudioDevice::Open()) GTEST_SKIP() << "no audio device";
        }
    }
    void TearDown() override {
        // Runs in the headless case and after a skip too, so Close has to accept that no device is
        // open.
        AudioDevice::Close();
        EngineFixture::TearDown();
    }
};

TEST_P(AudioTest, PlayingLastsTheClipsLengthUnlessItLoops) {
    auto clip = Tone(0.5f);
    ASSERT_NEAR(clip->length(), 0.5f, 1e-3f);
    auto* src = GameObject::Create("sfx")->AddComponent<AudioSource>();
    src->clip = clip.get();
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    // 0.3 s lies inside the 0.5 s clip and the second step reaches 0.6 s, past its end. The
    // looping run below covers four lengths and still plays.
    Advance(0.3f);
    EXPECT_TRUE(src->isPlaying());
    Advance(0.3f);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    Advance(2.0f);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioTest, OneShotsPlayOverTheMainClipAndStopWithIt) {
    auto shortClip = Tone(0.2f), longClip = Tone(1.0f, 2);
    auto* src = GameObject::Create("sfx")->AddComponent<AudioSource>();
    // No main clip is set, so isPlaying answers for the one-shots alone. At 0.5 s the 0.2 s tone
    // is over and the 1 s tone is not; at 1.1 s both are.
    src->PlayOneShot(longClip.get(), 0.5f);
    src->PlayOneShot(shortClip.get());
    Advance(0.5f);
    EXPECT_TRUE(src->isPlaying());  // the long one still sounds
    Advance(0.6f);
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(longClip.get());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioTest, VolumeIsClampedMutedAndPausingHoldsTheClock) {
    auto clip = Tone(0.5f);
    auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
    src->clip = clip.get();
    src->set_volume(1.5f);
    EXPECT_EQ(src->volume(), 1.0f);
    src->set_mute(true);
    EXPECT_TRUE(src->mute());
    src->Play();
    Advance(0.2f);
    // The 1 s spent paused must not count: time resumes at 0.2 s, and 0.4 s more takes the 0.5 s
    // clip past its end.
    src->OnApplicationPause(true);
    EXPECT_FALSE(src->isPlaying());
    Advance(1.0f);
    src->OnApplicationPause(false);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 0.03f);
    Advance(0.4f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioTest, OneClipSoundsThreeTimesAtMostTheNewestReplacingTheOldest) {
    auto coin = Tone(1.0f);
    auto other = Tone(1.0f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 5; ++i) {
        sources.push_back(GameObject::Create("sfx")->AddComponent<AudioSource>());
        sources.back()->clip = coin.get();
    }
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->clip = other.get();
    music->Play();
    // The gaps of 0.05 s give each copy a different age, so it is clear which is the oldest. All
    // of them together take 0.25 s, so no 1 s tone ends by itself.
    for (AudioSource* s : sources) {
        s->Play();
        Advance(0.05f);
    }
    auto playing = [&] {
        std::vector<bool> on;
        for (AudioSource* s : sources)
            on.push_back(s->isPlaying());
        return on;
    };
    // The fourth start silenced source 0 and the fifth silenced source 1.
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_TRUE(music->isPlaying()) << "another clip is not counted";
    // A one-shot of the clip is a copy like any other.
    sources[0]->PlayOneShot(coin.get());
    // Of the copies left, source 2 was the oldest, so it gives way to the one-shot on source 0.
    EXPECT_EQ(playing(), (std::vector<bool>{true, false, false, true, true}));
    // Once the copies have ended, three sound again side by side.
    Advance(1.1f);
    for (int i = 0; i < 3; ++i)
        sources[static_cast<size_t>(i)]->Play();
    EXPECT_EQ(playing(), (std::vector<bool>{true, true, true, false, false}));
}

// The lambda turns the parameter into the test name's suffix, so a failure tells which mode it
// came from.
INSTANTIATE_TEST_SUITE_P(Devices, AudioTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mixer" : "Null"; });

TEST(AudioClipTest, ReadsWavLengthAndRejectsOtherBytes) {
    auto clip = Tone(0.25f, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
    std::string error;
    // The tag says RIFF but the six bytes end before a WAVE tag could follow.
    EXPECT_EQ(AudioClip::FromBytes({'R', 'I', 'F', 'F', 0, 0}, error), nullptr);
    EXPECT_EQ(error, "not a WAV file");
    // The OggS tag alone selects the Vorbis reader, whose own error is then expected.
    EXPECT_EQ(AudioClip::FromBytes({'O', 'g', 'g', 'S', 1, 2, 3}, error), nullptr);
    EXPECT_EQ(error, "broken OGG Vorbis data");
    // A well-formed start, with a RIFF size of 4 that covers just the WAVE tag, and no format or
    // sample chunks after it.
    std::vector<uint8_t> noData = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(AudioClip::FromBytes(noData, error), nullptr);
}

// A content WAV is known by its header at load; its samples come when they are asked for,
// and a file cut short ends where it ends.
TEST(AudioClipTest, LoadsAWavFilesHeaderFirstAndItsSamplesWhenAskedFor) {
    testing_support::TempDir dir;
    auto roots = Content::Roots();
    Content::SetRoots({dir.path()});
    const std::vector<uint8_t> made = Tone(0.5f)->bytes();
    std::ofstream(dir.path() / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(made.data()),
               static_cast<std::streamsize>(made.size()));
    // The header still promises 0.5 s, but half of the bytes are gone, so the length must come out
    // near 0.25 s.
    std::ofstream(dir.path() / "cut.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(made.data()),
               static_cast<std::streamsize>(made.size() / 2));
    AssetGroup group("Tests");
    auto clip = AudioClip::Load("tone", group);
    auto cut = AudioClip::Load("cut", group);
    // Restored before the first ASSERT, which could leave the test early. It also means that
    // bytes() below is called with the old roots back in place.
    Content::SetRoots(roots);
    ASSERT_NE(clip, nullptr);
    auto* tone = static_cast<AudioClip*>(clip.get());
    EXPECT_NEAR(tone->length(), 0.5f, 1e-3f);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_EQ(tone->bytes(), made);
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(static_cast<AudioClip*>(cut.get())->length(), 0.25f, 1e-3f);
}

}  // namespace
