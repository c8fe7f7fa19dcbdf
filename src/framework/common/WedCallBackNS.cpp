#include "framework/common/WedCallBackNS.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Common::detail {

std::string ByteArr2Str(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

nlohmann::json ByteArr2Json(const std::vector<uint8_t>& bytes) {
    // A body that is not JSON reaches the caller as a null document, not as an exception
    // out of the frame's poll.
    nlohmann::json doc = nlohmann::json::parse(ByteArr2Str(bytes), nullptr, false);
    if (doc.is_discarded()) {
        XDebug::LogError("download is not JSON", LogHelper::SYS);
        return nullptr;
    }
    return doc;
}

}  // namespace LumBasic::Common::detail
