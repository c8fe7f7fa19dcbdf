/*
 * Wraps dlopen and dlsym, keeping a library's symbols out of the global scope; `why` is written
 * only when opening fails.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

void* SharedLibrary::Open(const std::string& file, std::string& why) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        why = reason ? reason : "not found";
    }
    return library;
}

void* SharedLibrary::Find(void* library, const char* name) {
    return dlsym(library, name);
}

}  // namespace platform
