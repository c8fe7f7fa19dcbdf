/*
 * Opens libcurl at run time and fills one table of function pointers, so callers reach curl
 * through that table rather than through linked symbols. The first Load does the work under a once
 * flag and records any failure as text, which each later Load hands back. Get returns the table
 * without checking it, so Load must have returned true first.
 */
#include "platform/web/CurlLibrary.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace platform {
namespace {
// The name the build linked against, so the same flavour (TLS library) is found.
constexpr const char* kLibrary = "libcurl.so.4";

// Static storage starts zeroed, so each slot is null until bound.
CurlLibrary g_curl;
std::once_flag g_once;
std::string g_error;  // empty once loaded

// A failure returns normally, so call_once counts it as done: loading is not retried, and the
// error is logged once.
void LoadOnce() {
    std::string why;
    void* library = SharedLibrary::Open(kLibrary, why);
    if (!library) {
        g_error = std::string("cannot load ") + kLibrary + ": " + why;
    } else {
        std::string missing;
        // Generic because each slot has its own function pointer type.
        auto bind = [&](auto& slot, const char* name) {
            return SharedLibrary::Bind(library, slot, name, missing);
        };
        CurlLibrary& c = g_curl;
        // The && chain stops at the first failed bind, leaving later slots null.
        bool bound =
            bind(c.global_init, "curl_global_init") && bind(c.free, "curl_free") &&
            bind(c.slist_append, "curl_slist_append") &&
            bind(c.slist_free_all, "curl_slist_free_all") && bind(c.easy_init, "curl_easy_init") &&
            bind(c.easy_cleanup, "curl_easy_cleanup") && bind(c.easy_setopt, "curl_easy_setopt") &&
            bind(c.easy_getinfo, "curl_easy_getinfo") &&
            bind(c.easy_strerror, "curl_easy_strerror") && bind(c.multi_init, "curl_multi_init") &&
            bind(c.multi_cleanup, "curl_multi_cleanup") &&
            bind(c.multi_add_handle, "curl_multi_add_handle") &&
            bind(c.multi_remove_handle, "curl_multi_remove_handle") &&
            bind(c.multi_perform, "curl_multi_perform") && bind(c.multi_poll, "curl_multi_poll") &&
            bind(c.multi_wakeup, "curl_multi_wakeup") &&
            bind(c.multi_info_read, "curl_multi_info_read") &&
            bind(c.multi_strerror, "curl_multi_strerror") && bind(c.url, "curl_url") &&
            bind(c.url_cleanup, "curl_url_cleanup") && bind(c.url_set, "curl_url_set") &&
            bind(c.url_get, "curl_url_get");
        if (!bound)
            g_error = std::string("cannot load ") + kLibrary + ": it has no " + missing;
        else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            g_error = std::string(kLibrary) + " failed to initialise";
        // The library stays loaded for the rest of the run: transfers hold its handles.
    }
    if (!g_error.empty()) Log::Error("web: " + g_error);
}
}  // namespace

bool CurlLibrary::Load(std::string& error) {
    std::call_once(g_once, LoadOnce);
    // Needs no lock: call_once returns after LoadOnce has finished, and nothing writes g_error
    // afterwards.
    error = g_error;
    return g_error.empty();
}

const CurlLibrary& CurlLibrary::Get() {
    return g_curl;
}

}  // namespace platform
