/*
 * Gives the numbers in statistics records their readable form. All hands the dashboard the
 * complete lists of kinds and buttons, while Decode labels the fields of one record, using Button
 * for button presses and Text for most other values. The two tables are fixed and built on first
 * use, so nothing here changes between calls. Kind names come from RecordSchema, which keeps the
 * two sides on the same spelling.
 */
#include "RecordNames.h"

#include "RecordSchema.h"

#include <utility>
#include <vector>

namespace devserver {
namespace {

// The button ids the game reports, as its screens name them.
const std::vector<std::pair<int64_t, const char*>>& Buttons() {
    static const std::vector<std::pair<int64_t, const char*>> buttons = {
        {0, "application opened"},           {120100, "hall: start match"},
        {120300, "gift box: free award"},    {110300, "gift box: watch video"},
        {110400, "free trial accepted"},     {210100, "boosts: upgrade by video"},
        {220101, "boosts: upgrade by gold"}, {220100, "match: back to the hall"},
        {220500, "finish: continue"},        {210501, "finish: triple gold by video"},
    };
    return buttons;
}

// Each id here must also be known to RecordSchema: All uses KindOf's answer as the key, and an
// unknown id would land under an empty name.
const std::vector<std::pair<uint32_t, const char*>>& Kinds() {
    static const std::vector<std::pair<uint32_t, const char*>> kinds = {
        {10001, "the device at start"},   {20001, "button press"},
        {20002, "play time at quit"},     {20003, "match end"},
        {20004, "skin bought with gold"},
    };
    return kinds;
}

// A string is returned without quotes, where dump would add them; another value comes out as its
// JSON text, so the number 42 gives "42". An absent or null field gives an empty text.
std::string Text(const nlohmann::ordered_json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

std::string RecordNames::Button(int64_t buttonId) {
    for (const auto& [id, name] : Buttons())
        if (id == buttonId) return name;
    return "";
}

nlohmann::ordered_json RecordNames::All() {
    nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
    for (const auto& [id, meaning] : Kinds())
        kinds[RecordSchema::KindOf(id)] = {{"id", id}, {"meaning", meaning}};
    nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
    for (const auto& [id, name] : Buttons())
        buttons[std::to_string(id)] = name;
    // The button ids became texts above because JSON object keys are strings.
    return {{"kinds", kinds}, {"buttons", buttons}};
}

nlohmann::ordered_json RecordNames::Decode(uint32_t wireId, const nlohmann::ordered_json& r) {
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    switch (wireId) {
        case 10001:
            d["address"] = Text(r, "IP");
            d["phone"] = Text(r, "PhoneModel");
            d["system"] = Text(r, "SystemBuild");
            d["operator"] = Text(r, "TeleOperators");
            break;
        case 20001: {
            // The default is -1 because 0 is a real button, "application opened". value throws if
            // the field is there but not a number, which the schema check before storing rules
            // out.
            int64_t id = r.value("ButtonID", int64_t{-1});
            std::string name = Button(id);
            d["button"] =
                (name.empty() ? "unknown button" : name) + " (" + std::to_string(id) + ")";
            break;
        }
        case 20002:
            d["play time"] = Text(r, "Times") + " s";
            break;
        case 20003:
            // The match-end record carries its figures as texts in numbered parameters.
            d["map"] = Text(r, "Params1");
            d["rank"] = Text(r, "Params2");
            d["kills"] = Text(r, "Params3");
            d["gold"] = Text(r, "Params4");
            d["force bonus"] = Text(r, "Params5");
            d["length"] = Text(r, "Params6") + " s";
            break;
        case 20004: {
            static const char* parents[] = {"other", "character", "car", "trail"};
            int64_t parent = r.value("ParentType", int64_t{0});
            // The range check comes before the lookup, so 2 gives "car" while 0 or 9 falls back to
            // "other" instead of reading past the array.
            d["skin"] = parent >= 1 && parent <= 3 ? parents[parent] : parents[0];
            d["shop level"] = Text(r, "Type1");
            d["place in the level"] = Text(r, "Type2");
            d["count"] = Text(r, "Num");
            d["price"] = Text(r, "CostValue") + " gold";
            break;
        }
        default:
            break;
    }
    // Stands outside the switch because every kind carries the machine; for an unknown id it is
    // the one field returned.
    d["machine"] = Text(r, "Machine");
    return d;
}

}  // namespace devserver
