/*
 * Reads WAV and OGG clips and hands them to the mixer in stages. Load and FromBytes find the
 * length, rate and channel count; a WAV is usually known from its head alone, and its bytes stay
 * on disk until bytes() is called. chunk() decodes those bytes on first use once the audio device
 * is open, and the clip owns the result until its destructor frees it. Create wraps raw samples as
 * a WAV in memory, so they take the same path.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// LoaderFor has no built-in loader for clips, so without this entry Load<AudioClip> would fail in
// LoadTyped.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register(typeid(AudioClip), AudioClip::Load);
    return true;
}();

// Little-endian: the bytes 44, 1, 0, 0 give 300. The top byte is widened before the shift because
// 128 or more shifted by 24 would overflow a signed int.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// RIFF/WAVE: the "fmt " chunk gives the rate and layout, the "data" chunk the samples.
// `b` may be only the head of a file of `total` bytes; the chunks up to the data's header
// must be in it.
bool ParseWav(const std::vector<uint8_t>& b, size_t total, float& length, int& freq, int& channels,
              std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    uint32_t byteRate = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        // A size that runs past the end of the file is cut to what is there: at pos 36 in a file
        // of 1044 bytes, a claim of 5000 becomes 1000. This needs `total` to be at least b.size().
        if (pos + 8 + size > total) size = static_cast<uint32_t>(total - pos - 8);
        // The format body must be in the buffer to be read; for the data chunk the header is
        // enough, since only its size counts.
        bool whole = pos + 8 + size <= b.size();
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16 && whole) {
            channels = U16(body + 2);
            freq = static_cast<int>(U32(body + 4));
            byteRate = U32(body + 8);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (byteRate == 0) break;
            // For 16-bit mono at 44100 Hz the byte rate is 88200, so 176400 bytes of data last 2
            // seconds.
            length = static_cast<float>(size) / byteRate;
            return true;
        }
        // Chunks are padded to an even size, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    error = "WAV file without format or data";
    return false;
}

// Up to `limit` bytes of a file (all of it by default), and the file's size.
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file, size_t& total,
                                              size_t limit = SIZE_MAX) {
    // Opened at the end so that tellg gives the size, which is reported in full even when `limit`
    // cuts the read short.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    total = static_cast<size_t>(in.tellg());
    std::vector<uint8_t> out(std::min(total, limit));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())))
        return std::nullopt;
    return out;
}

// Enough of a WAV file for its format and data headers, whatever chunks come first.
constexpr size_t kWavHead = 4096;
}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) MixerLibrary::Get().FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int err = 0;
        stb_vorbis* v =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
        if (!v) {
            error = "broken OGG Vorbis data";
            return nullptr;
        }
        // The decoder is opened just for these facts and closed again; the sound itself is decoded
        // later, in chunk().
        stb_vorbis_info info = stb_vorbis_get_info(v);
        clip->frequency_ = static_cast<int>(info.sample_rate);
        clip->channels_ = info.channels;
        clip->length_ = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
    } else if (!ParseWav(bytes, bytes.size(), clip->length_, clip->frequency_, clip->channels_,
                         error)) {
        return nullptr;
    }
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(const std::string& name,
                                             const std::vector<int16_t>& samples, int channels,
                                             int frequency) {
    // Zero channels would give a byte rate of 0, which ParseWav takes as a missing format.
    channels = std::max(1, channels);
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataSize);
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not the full header of 44. For
    // 22050 mono samples at 44100 Hz, dataSize is 44100, this field is 44136 and the length comes
    // out as 0.5 seconds.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(frequency));
    put32(static_cast<uint32_t>(frequency * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataSize);
    for (int16_t v : samples)
        put16(static_cast<uint16_t>(v));
    std::string error;
    auto clip = FromBytes(std::move(b), error);
    if (clip) clip->set_name(name);
    return clip;
}

std::unique_ptr<Asset> AudioClip::Load(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {".wav", ".ogg", ""});
    if (!file) {
        Log::Error("no audio clip \"" + path + "\" in the content");
        return nullptr;
    }
    // ReadBytes sets no message, so this one stands when the file cannot be read.
    std::string error = "cannot read";
    size_t total = 0;
    auto head = ReadBytes(*file, total, kWavHead);
    if (head && head->size() >= 4 && std::memcmp(head->data(), "RIFF", 4) == 0) {
        auto clip = std::make_unique<AudioClip>();
        if (ParseWav(*head, total, clip->length_, clip->frequency_, clip->channels_, error)) {
            clip->file_ = *file;
            return clip;
        }
        // Dropping the head skips a second parse of the same bytes and keeps the error ParseWav
        // gave.
        if (total <= head->size()) head.reset();  // the whole file, and it is broken
    }
    std::unique_ptr<AudioClip> clip;
    // Reached by OGG files and by WAV files whose headers lie beyond the head. A file that fits in
    // the head is not read twice.
    if (head && head->size() < total) head = ReadBytes(*file, total);
    if (head) clip = FromBytes(std::move(*head), error);
    if (!clip) Log::Error(file->string() + ": " + error);
    return clip;
}

// Reads the file on the first call and keeps the bytes. A failed read is logged and gives an empty
// vector, and the next call tries again.
const std::vector<uint8_t>& AudioClip::bytes() const {
    if (bytes_.empty() && !file_.empty()) {
        size_t total = 0;
        if (auto all = ReadBytes(file_, total)) bytes_ = std::move(*all);
        if (bytes_.empty()) Log::Error("cannot read the clip " + file_.string());
    }
    return bytes_;
}

void* AudioClip::chunk() {
    // The order matters: a decoded chunk is returned at once, and the file is not read while the
    // device is closed. Calling bytes() here also fills bytes_ for the lines below.
    if (chunk_ || !AudioDevice::isOpen() || bytes().empty()) return chunk_;
    const MixerLibrary& mix = MixerLibrary::Get();
    SDL_RWops* rw = mix.RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 makes the mixer close `rw` itself, also when decoding fails.
    chunk_ = mix.LoadWAV_RW(rw, 1);
    if (!chunk_) Log::Error("cannot decode the clip " + name() + ": " + mix.GetError());
    return chunk_;
}

}  // namespace platform
