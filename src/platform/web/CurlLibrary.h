#pragma once
// libcurl, loaded when the first transfer starts instead of with the program: most runs
// (the hall, a headless match) send nothing, and libcurl with the TLS, LDAP, SSH and
// Kerberos libraries it brings (some twenty-five) were a quarter of the libraries every
// start loaded.
#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
    // Loads and initialises the library once; false with `error` set (the same message on
    // every later call) when it cannot.
    static bool Load(std::string& error);
    // Its functions; only after Load succeeded.
    static const CurlLibrary& Get();

    decltype(&::curl_global_init) global_init;
    decltype(&::curl_free) free;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
};

// The loaded library's functions (CurlLibrary::Get).
inline const CurlLibrary& Curl() {
    return CurlLibrary::Get();
}

}  // namespace platform
