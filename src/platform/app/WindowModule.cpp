#include "platform/app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {
std::once_flag g_once;
std::string g_error;  // empty once loaded

void LoadOnce() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&WindowModule::Load), &self) || !self.dli_fname) {
        g_error = "cannot find the folder of the engine's library";
        return;
    }
    const std::string path =
        (std::filesystem::path(self.dli_fname).parent_path() / RONDAFEL_WINDOW_MODULE).string();
    // Stays loaded for the rest of the run: the backend it made runs its code.
    std::string why;
    if (!SharedLibrary::Open(path, why))
        g_error = "cannot load the window module " + path + ": " + why;
}
}  // namespace

bool WindowModule::Load(std::string& error) {
    std::call_once(g_once, LoadOnce);
    error = g_error;
    return g_error.empty();
}

}  // namespace platform
