#pragma once
// The statistics records as the service agreed them: for each wire id the record kind
// and its members, in order, with their types.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class RecordSchema {
public:
    // The kind named by a wire id ("ButtonClick" for 20001); empty for an unknown id.
    static std::string KindOf(uint32_t wireId);
    // Empty when `record` is exactly a record of that id; otherwise what is wrong.
    static std::string Validate(uint32_t wireId, const nlohmann::ordered_json& record);
};

}  // namespace devserver
