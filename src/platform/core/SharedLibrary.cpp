#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

void* SharedLibrary::Open(const std::string& file, std::string& error) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = "cannot load " + file + ": " + (why ? why : "not found");
    }
    return library;
}

void* SharedLibrary::Find(void* library, const char* name) {
    return dlsym(library, name);
}

}  // namespace platform
