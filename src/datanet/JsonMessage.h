#pragma once
// A record that travels as one UTF-8 JSON object: its fields, in declaration order.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "datanet/IMessage.h"

namespace Korvo::DataNet {

class JsonMessage : public IMessage {
public:
    void ToData(std::vector<uint8_t>& d) override { d = Serialize(*this); }
    void FromData(const std::vector<uint8_t>&) override {}
    std::vector<uint8_t> GetBytes() const { return Serialize(*this); }

    static std::vector<uint8_t> Serialize(const JsonMessage& obj);
    // Null for null data, and for data that is not the record's JSON (logged).
    template <typename T>
    static std::unique_ptr<T> Deserialize(const std::vector<uint8_t>* data) {
        if (!data) return nullptr;
        auto record = std::make_unique<T>();
        if (!ReadInto(*record, *data)) return nullptr;
        return record;
    }

    // Every public field in declaration order; members that are absent keep their value.
    virtual void WriteFields(nlohmann::ordered_json& j) const = 0;
    virtual void ReadFields(const nlohmann::json& j) = 0;

protected:
    static void Put(nlohmann::ordered_json& j, const char* name,
                    const std::optional<std::string>& s);
    static void Get(const nlohmann::json& j, const char* name, std::optional<std::string>& s);
    template <typename N>
    static void Get(const nlohmann::json& j, const char* name, N& n) {
        if (auto it = j.find(name); it != j.end() && !it->is_null()) n = it->get<N>();
    }

private:
    static bool ReadInto(JsonMessage& record, const std::vector<uint8_t>& data);
};

}  // namespace Korvo::DataNet
