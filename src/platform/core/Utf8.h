#pragma once
// UTF-8 checks for texts that come from outside (stored settings, files): every consumer
// above (JSON, the font, the network) may then take a text as valid UTF-8.
#include <string>
#include <string_view>

namespace platform {

// `text` with every ill-formed sequence (stray continuation bytes, truncated, overlong or
// surrogate encodings, code points past U+10FFFF) replaced by U+FFFD, one per maximal
// ill-formed part, as Unicode recommends. `changed` (if given) tells whether anything was.
std::string ValidUtf8(std::string_view text, bool* changed = nullptr);

}  // namespace platform
