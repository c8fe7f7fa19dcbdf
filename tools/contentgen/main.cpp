// rondafel-contentgen OUTDIR: writes the generated pictures under OUTDIR, laid out like
// the content folder ("Games/Rondafel/Sprites/loading.png", "Games/Rondafel/Sprites/UI/...",
// the application icon "Icons/rondafel.png").
#include <cstdio>
#include <filesystem>

#include "AppIcon.h"
#include "LoadingPicture.h"
#include "UISprites.h"

// Exits with 0 on success, 1 when a picture or folder can't be made and 2 for wrong usage. The
// first failing step ends the run, and files already written stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rondafel-contentgen OUTDIR\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::path file = out / "Games/Rondafel/Sprites/loading.png";
    std::error_code ec;
    // The folder has to exist before the PNG is written into it.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "rondafel-contentgen: cannot create %s: %s\n",
                     file.parent_path().c_str(), ec.message().c_str());
        return 1;
    }
    if (!contentgen::DrawLoadingPicture()->WritePNG(file.string())) return 1;
    std::filesystem::path icon = out / "Icons/rondafel.png";
    std::filesystem::create_directories(icon.parent_path(), ec);
    // ec is set afresh by the call above, so it tells only about the icon's folder.
    if (ec || !contentgen::DrawAppIcon()->WritePNG(icon.string())) return 1;
    if (!contentgen::WriteUISprites(out)) return 1;
    return 0;
}
