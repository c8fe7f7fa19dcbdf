#pragma once
// A sound: WAV or OGG Vorbis bytes with their length, decoded for the device when one is
// open. Loaded from content as "<path>.wav" or "<path>.ogg"; of a WAV file only the header
// is read at load, the samples when the clip is first played on a device (or asked for).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class AudioClip : public Asset {
public:
    ~AudioClip() override;
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // The file's bytes (a made clip's are a WAV file, ready to be written).
    const std::vector<uint8_t>& bytes() const;

    // Reads WAV or OGG bytes; nullptr with `error` set when they are neither.
    static std::unique_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string& error);
    // A clip from 16-bit PCM samples (interleaved when stereo).
    static std::unique_ptr<AudioClip> Create(const std::string& name,
                                             const std::vector<int16_t>& samples, int channels,
                                             int frequency);
    static std::unique_ptr<Asset> Load(const std::string& path, class AssetGroup& group);

    // The device's decoded copy (Mix_Chunk), made on first use; nullptr without a device.
    void* chunk();

private:
    mutable std::vector<uint8_t> bytes_;
    std::filesystem::path file_;  // where the bytes are still to be read from
    float length_ = 0;
    int frequency_ = 0, channels_ = 0;
    void* chunk_ = nullptr;
};

}  // namespace platform
