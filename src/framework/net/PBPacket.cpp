/*
 * Encodes protobuf messages into a caller's buffer and merges received bytes into existing
 * messages; a buffer too small throws, whereas undecodable bytes only give false.
 */
#include "framework/net/PBPacket.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Net {

int64_t WriteProtobuf(const google::protobuf::MessageLite& message, std::span<uint8_t> arrcData) {
    // This call also caches the sizes of nested messages, which SerializeWithCachedSizes relies
    // on, so the message must not change in between.
    const size_t size = message.ByteSizeLong();
    if (size > arrcData.size()) {
        throw std::out_of_range(fmt::format("{0}: {1} bytes leave a buffer of {2}",
                                            message.GetTypeName(), size, arrcData.size()));
    }
    google::protobuf::io::ArrayOutputStream array(arrcData.data(), static_cast<int>(size));
    google::protobuf::io::CodedOutputStream out(&array);
    out.SetSerializationDeterministic(true);
    message.SerializeWithCachedSizes(&out);
    return static_cast<int64_t>(size);
}

bool MergeProtobuf(google::protobuf::MessageLite& message, std::span<const uint8_t> bytes) {
    google::protobuf::io::CodedInputStream in(bytes.data(), static_cast<int>(bytes.size()));
    // A successful merge may still have stopped early at an end tag, hence the second test. On
    // failure, fields merged so far stay in the message.
    if (!message.MergeFromCodedStream(&in) || !in.ConsumedEntireMessage()) {
        XDebug::LogErrorFormat(LogHelper::Net, "protobuf decode error: {0} ({1} bytes)",
                               message.GetTypeName(), bytes.size());
        return false;
    }
    return true;
}

}  // namespace LumBasic::Net
