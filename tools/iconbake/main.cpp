// rondafel-iconbake OUTDIR: photographs every catalogue skin's model into its icon, written
// under OUTDIR at the skin's sprite path ("Games/Rondafel/Sprites/Skins/tuzi.png"). Draws
// with the game's renderer in a window off screen, so it needs no display.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/arena/BallData.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/SkinIconStudio.h"
#include "platform/app/SdlWindow.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Texture2D.h"

using Korvo::Rondafel::SkinIconStudio;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rondafel-iconbake OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Set before the window opens, because SDL looks at this variable when its video starts. The
    // final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::Log::SetEchoInfo(false);
    platform::Time::Reset();
    // Pins the date to noon on 1 January 2026, so code that reads this clock gets the same answer
    // on each run.
    platform::Clock::SetFixed(platform::DateTime::FromParts(2026, 1, 1, 12, 0, 0));
    platform::Engine engine;
    platform::SdlWindow window;
    platform::SdlWindow::Options o;
    o.width = o.height = SkinIconStudio::kSize;
    o.vsync = false;
    o.resizable = false;
    o.title = "rondafel-iconbake";
    std::string error;
    if (!window.Open(o, error)) {
        std::fprintf(stderr, "rondafel-iconbake: no off-screen GL: %s\n", error.c_str());
        return 1;
    }
    platform::AssetGroup assets("Rondafel");
    auto* data = assets.Load<Korvo::Rondafel::BallData>("Games/Rondafel/BallData");
    if (!data) {
        std::fprintf(stderr, "rondafel-iconbake: cannot read the skin catalogue\n");
        return 1;
    }
    double now = 0;
    // Each call moves game time on by exactly one sixtieth of a second and runs one engine frame.
    // Time is counted, not measured, so a slow machine gets the same steps. The lambda holds
    // references to now and engine, so both must be declared before studio and outlive it.
    SkinIconStudio studio(assets, [&] {
        now += 1.0 / 60;
        platform::Time::BeginFrame(1.0f / 60, now);
        engine.RunFrame();
    });
    int written = 0;
    for (const auto& entry : SkinIconStudio::Catalogue(*data)) {
        // The sprite name carries its own subfolders, so the parent folder is made for each icon
        // before writing.
        std::filesystem::path file = out / (entry.skin->sprite + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        auto icon = studio.Render(entry);
        // The first skin that fails ends the run with status 1; icons already written stay on
        // disk.
        if (!icon || !icon->WritePNG(file.string())) {
            std::fprintf(stderr, "rondafel-iconbake: cannot make %s\n", file.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("rondafel-iconbake: %d icons in %s\n", written, out.c_str());
    window.Close();
    return 0;
}
