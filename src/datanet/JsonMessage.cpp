/*
 * Converts records to and from JSON bytes: the record supplies its fields through WriteFields and
 * ReadFields, and the helpers here handle optional text.
 */
#include "datanet/JsonMessage.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace Korvo::DataNet {

std::vector<uint8_t> JsonMessage::Serialize(const JsonMessage& obj) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    obj.WriteFields(j);
    // Text that is not valid UTF-8 (a firmware name, say) is written with replacement
    // characters rather than failing the record.
    std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool JsonMessage::ReadInto(JsonMessage& record, const std::vector<uint8_t>& data) {
    // With exceptions off, malformed input gives a discarded value, which the object check below
    // also rejects.
    nlohmann::json j = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (!j.is_object()) {
        XDebug::LogError("record is not a JSON object", LogHelper::Net);
        return false;
    }
    // Fields read before the throw stay changed, so a record is usable only after true;
    // Deserialize drops it otherwise.
    try {
        record.ReadFields(j);
    } catch (const nlohmann::json::exception& e) {
        XDebug::LogError(std::string("record field of the wrong type: ") + e.what(),
                         LogHelper::Net);
        return false;
    }
    return true;
}

// Unset text becomes an explicit null, while an empty string stays an empty string.
void JsonMessage::Put(nlohmann::ordered_json& j, const char* name,
                      const std::optional<std::string>& s) {
    if (s)
        j[name] = *s;
    else
        j[name] = nullptr;
}

void JsonMessage::Get(const nlohmann::json& j, const char* name, std::optional<std::string>& s) {
    auto it = j.find(name);
    // Absent keeps the current text; only an explicit null clears it.
    if (it == j.end()) return;
    if (it->is_null())
        s.reset();
    else
        s = it->get<std::string>();
}

}  // namespace Korvo::DataNet
