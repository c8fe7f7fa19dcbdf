#pragma once
// What a person reads for the statistics records' numbers: each record kind's meaning,
// the tracked buttons' names, and a record's fields decoded into labelled values.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class RecordNames {
public:
    // "hall: start match" for 120100; empty for an id the game does not send.
    static std::string Button(int64_t buttonId);
    // {"kinds": {"ButtonClick": {"id": 20001, "meaning": "button press"}, ...},
    //  "buttons": {"120100": "hall: start match", ...}}, for the dashboard.
    static nlohmann::ordered_json All();
    // The record's fields as a person reads them ("button": "hall: start match (120100)").
    static nlohmann::ordered_json Decode(uint32_t wireId, const nlohmann::ordered_json& record);
};

}  // namespace devserver
