/*
 * Plays short silent WAV clips through the audio manager and checks how it hands out, reuses and
 * releases its audio sources. SetUp writes the clips to temporary content and creates the manager
 * on an asset group; the tests then call Play with different play types and step frames so that
 * clips run out. Results are read from the per-name source lists, the AudioSource components on
 * the manager's game object and Ref handles that show whether a clip is still loaded.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/TempContent.h"
#include "framework/common/AudioMgr.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/GameObject.h"

namespace {
using LumBasic::Common::AudioMgr;
using PlayType = AudioMgr::PlayType;
using AudioType = AudioMgr::AudioType;

// A silent mono 16-bit WAV file of `seconds`.
std::string Wav(float seconds) {
    const uint32_t rate = 8000;
    // Each mono sample takes two bytes, so one second gives 8000 samples and 16000 bytes.
    const uint32_t bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w;
    // WAV fields are little-endian, so the bytes are written lowest first by shifting, whatever
    // the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    // This size counts what follows the field itself: 36 header bytes plus the samples. A
    // one-second clip gives 16036 in a file of 16044 bytes.
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second and the two-byte sample frame written next must agree with the rate,
    // channel count and sample width.
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    w.append(bytes, '\0');
    return w;
}

class AudioMgrTest : public rondafel_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The effects last 1 s, so a 1.5 s frame leaves their sources idle.
        content.Write("Sounds/hit.wav", Wav(1));
        content.Write("Sounds/boom.wav", Wav(1));
        content.Write("Sounds/music.wav", Wav(3));
        mgr = AudioMgr::Create(group);
    }
    // A name without a source list counts as 0, so callers need no null check.
    size_t Sources(const std::string& name) const {
        auto* list = mgr->GetAllAS(name);
        return list ? list->size() : 0;
    }

    rondafel_test::TempContent content;
    platform::AssetGroup group{"audio-test"};
    // Not owned by the fixture. DestroyAll takes down the game object it sits on, so the pointer
    // must not be used after that.
    AudioMgr* mgr = nullptr;
};

TEST_F(AudioMgrTest, OnlyOneRestartsItsSourceNoLimitTakesAnother) {
    mgr->Play("Sounds/hit", false, PlayType::OnlyOne, AudioType::effect);
    // Moves playback off zero; otherwise the time check below could not tell a restart from a call
    // that did nothing.
    Frame(0.2f);
    mgr->Play("Sounds/hit", false, PlayType::OnlyOne, AudioType::effect);
    ASSERT_EQ(Sources("Sounds/hit"), 1u);
    auto first = mgr->GetAllAS("Sounds/hit")->front();
    EXPECT_TRUE(first->IsPlay());
    EXPECT_NEAR(first->mAS->time(), 0.0f, 1e-4);  // restarted

    mgr->Play("Sounds/boom", false, PlayType::NoLimit, AudioType::effect);
    mgr->Play("Sounds/boom", false, PlayType::NoLimit, AudioType::effect);
    ASSERT_EQ(Sources("Sounds/boom"), 2u);
    for (auto& s : *mgr->GetAllAS("Sounds/boom"))
        EXPECT_TRUE(s->IsPlay());
    // One source for hit and two for boom, all on the same object.
    EXPECT_EQ(mgr->gameObject()->GetComponents<platform::AudioSource>().size(), 3u);
}

TEST_F(AudioMgrTest, IdleSourceTakenForAnotherClipReleasesTheOld) {
    mgr->Play("Sounds/hit", false, PlayType::NoLimit, AudioType::effect);
    // The Ref does not keep the clip loaded; it turns false once the clip is released.
    platform::Ref<platform::AudioClip> hit(mgr->GetAC("Sounds/hit"));
    Frame(1.5f);  // the clip has ended: its source is idle
    mgr->Play("Sounds/hit", false, PlayType::NoLimit, AudioType::effect);
    EXPECT_TRUE(hit);  // taken again for the same clip: kept
    Frame(1.5f);
    // The only source is idle and moves from hit to boom, so hit's list empties and the component
    // count stays at 1.
    mgr->Play("Sounds/boom", false, PlayType::NoLimit, AudioType::effect);
    EXPECT_FALSE(hit);  // released from the group
    EXPECT_EQ(Sources("Sounds/hit"), 0u);
    EXPECT_EQ(Sources("Sounds/boom"), 1u);
    EXPECT_EQ(mgr->gameObject()->GetComponents<platform::AudioSource>().size(), 1u);
}

TEST_F(AudioMgrTest, CategoryVolume) {
    EXPECT_EQ(mgr->GetVoice(AudioType::back), 1.0f);
    mgr->Play("Sounds/music", true, PlayType::OnlyOne, AudioType::back);
    mgr->Play("Sounds/hit", false, PlayType::NoLimit, AudioType::effect);
    mgr->SetVoice(AudioType::effect, 0.5f);
    EXPECT_EQ(mgr->GetAllAS("Sounds/hit")->front()->mAS->volume(), 0.5f);
    EXPECT_EQ(mgr->GetAllAS("Sounds/music")->front()->mAS->volume(), 1.0f);
    // This source starts after SetVoice, so the category volume has to be remembered and applied
    // to later plays too.
    mgr->Play("Sounds/boom", false, PlayType::NoLimit, AudioType::effect);
    EXPECT_EQ(mgr->GetAllAS("Sounds/boom")->front()->mAS->volume(), 0.5f);
}

TEST_F(AudioMgrTest, OneShotEffectAndMissingClip) {
    mgr->Play("Sounds/hit", false, PlayType::OnShot, AudioType::effect);
    auto s = mgr->GetAllAS("Sounds/hit")->front();
    EXPECT_TRUE(s->IsPlay());
    mgr->Play("Sounds/none", false, PlayType::NoLimit, AudioType::effect);
    EXPECT_EQ(Logged("no audio:Sounds/none"), 1);
    EXPECT_EQ(mgr->GetAllAS("Sounds/none"), nullptr);
    mgr->Stop("Sounds/hit");
    // Stopping a name that was never played must do no harm.
    mgr->Stop("Sounds/never");
    EXPECT_FALSE(s->IsPlay());
}

TEST_F(AudioMgrTest, ClearNoUseAndDestroyAll) {
    mgr->Play("Sounds/music", true, PlayType::OnlyOne, AudioType::back);
    mgr->Play("Sounds/hit", false, PlayType::NoLimit, AudioType::effect);
    platform::Ref<platform::AudioClip> hit(mgr->GetAC("Sounds/hit"));
    platform::Ref<platform::AudioClip> music(mgr->GetAC("Sounds/music"));
    Frame(1.5f);
    mgr->ClearNoUse();
    EXPECT_FALSE(hit);
    EXPECT_TRUE(music);  // still looping
    EXPECT_EQ(Sources("Sounds/hit"), 0u);
    EXPECT_EQ(Sources("Sounds/music"), 1u);

    // Taken before DestroyAll because the manager cannot be asked afterwards. The clip must be
    // gone at once, the object after one more frame.
    platform::Ref<platform::GameObject> object(mgr->gameObject());
    mgr->DestroyAll();
    EXPECT_FALSE(music);
    Frame();
    EXPECT_FALSE(object);
}

}  // namespace
