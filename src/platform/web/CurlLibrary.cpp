#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/core/Log.h"

namespace platform {
namespace {
// The name the build linked against, so the same flavour (TLS library) is found.
constexpr const char* kLibrary = "libcurl.so.4";

CurlLibrary g_curl;
std::once_flag g_once;
std::string g_error;  // empty once loaded

template <typename F>
bool Bind(void* library, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot) g_error = std::string("cannot load ") + kLibrary + ": it has no " + name;
    return slot != nullptr;
}

void LoadOnce() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        g_error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "not found");
    } else {
        CurlLibrary& c = g_curl;
        bool bound =
            Bind(library, c.global_init, "curl_global_init") &&
            Bind(library, c.free, "curl_free") &&
            Bind(library, c.slist_append, "curl_slist_append") &&
            Bind(library, c.slist_free_all, "curl_slist_free_all") &&
            Bind(library, c.easy_init, "curl_easy_init") &&
            Bind(library, c.easy_cleanup, "curl_easy_cleanup") &&
            Bind(library, c.easy_setopt, "curl_easy_setopt") &&
            Bind(library, c.easy_getinfo, "curl_easy_getinfo") &&
            Bind(library, c.easy_strerror, "curl_easy_strerror") &&
            Bind(library, c.multi_init, "curl_multi_init") &&
            Bind(library, c.multi_cleanup, "curl_multi_cleanup") &&
            Bind(library, c.multi_add_handle, "curl_multi_add_handle") &&
            Bind(library, c.multi_remove_handle, "curl_multi_remove_handle") &&
            Bind(library, c.multi_perform, "curl_multi_perform") &&
            Bind(library, c.multi_poll, "curl_multi_poll") &&
            Bind(library, c.multi_wakeup, "curl_multi_wakeup") &&
            Bind(library, c.multi_info_read, "curl_multi_info_read") &&
            Bind(library, c.multi_strerror, "curl_multi_strerror") &&
            Bind(library, c.url, "curl_url") && Bind(library, c.url_cleanup, "curl_url_cleanup") &&
            Bind(library, c.url_set, "curl_url_set") && Bind(library, c.url_get, "curl_url_get");
        if (bound && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            g_error = std::string(kLibrary) + " failed to initialise";
        // The library stays loaded for the rest of the run: transfers hold its handles.
    }
    if (!g_error.empty()) Log::Error("web: " + g_error);
}
}  // namespace

bool CurlLibrary::Load(std::string& error) {
    std::call_once(g_once, LoadOnce);
    error = g_error;
    return g_error.empty();
}

const CurlLibrary& CurlLibrary::Get() {
    return g_curl;
}

}  // namespace platform
