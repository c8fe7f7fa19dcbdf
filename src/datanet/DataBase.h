#pragma once
#include "datanet/JsonMessage.h"

namespace Korvo::DataNet {

// The fields every statistics record carries, written after the record's own fields.
class DataBase : public JsonMessage {
public:
    DataBase();

    int KindID = 1;  // GameInfo.GameKind
    int TypeID = 3;  // GameInfo.Platfrom
    std::string Machine;

    void WriteFields(nlohmann::ordered_json& j) const final;
    void ReadFields(const nlohmann::json& j) final;

protected:
    virtual void WriteOwn(nlohmann::ordered_json& j) const = 0;
    virtual void ReadOwn(const nlohmann::json& j) = 0;
};

}  // namespace Korvo::DataNet
