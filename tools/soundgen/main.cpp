// rondafel-soundgen OUTPUT_DIR: writes the game's sound effects and music as WAV files.
#include <cstdio>
#include <filesystem>

#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rondafel-soundgen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "rondafel-soundgen: cannot create %s: %s\n", argv[1],
                     ec.message().c_str());
        return 1;
    }
    std::vector<soundgen::Clip> clips = soundgen::Effects();
    for (auto& m : soundgen::Music())
        clips.push_back(m);
    // Sounds are rendered here, one at a time in list order. Reordering the clips changes the
    // noise in them, because the noise generator runs on from clip to clip. The first failed write
    // stops the run and leaves the earlier files.
    for (auto& clip : clips) {
        std::filesystem::path file = dir / (clip.name + ".wav");
        if (!soundgen::WriteWav(file.string(), clip.make())) {
            std::fprintf(stderr, "rondafel-soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
