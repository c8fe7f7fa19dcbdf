#pragma once
// A library opened while the program runs (the mixer, libcurl) and its functions looked up
// by name, so that a run that never needs it never loads it and the libraries it brings.
#include <string>

namespace platform {

class SharedLibrary {
public:
    // Opens `file` with every symbol bound now; nullptr with `why` (the loader's reason)
    // when it cannot. The library stays loaded for the rest of the run.
    static void* Open(const std::string& file, std::string& why);

    // Points `slot` at the function `name` of `library`; false with `missing` set to the
    // name when it has none.
    template <typename F>
    static bool Bind(void* library, F& slot, const char* name, std::string& missing) {
        slot = reinterpret_cast<F>(Find(library, name));
        if (!slot) missing = name;
        return slot != nullptr;
    }

private:
    static void* Find(void* library, const char* name);
};

}  // namespace platform
