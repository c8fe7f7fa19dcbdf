/*
 * Carries one purchase as five integers, which DataBase places ahead of the shared fields in the
 * JSON object.
 */
#pragma once
#include "datanet/DataBase.h"

namespace Korvo::DataNet {

// A skin bought with gold.
class GameBuyGoods : public DataBase {
public:
    static constexpr MessageIDAttribute ID{MessageID::MainID_Game,
                                           MessageID::SubID_Game_GameBuyGoods};
    const MessageIDAttribute* messageID() const override { return &ID; }

    int ParentType = 0;
    int Type1 = 0;
    int Type2 = 0;
    int Num = 0;
    // 64 bits wide, so a cost above 2147483647 still fits.
    int64_t CostValue = 0;

protected:
    void WriteOwn(nlohmann::ordered_json& j) const override {
        j["ParentType"] = ParentType;
        j["Type1"] = Type1;
        j["Type2"] = Type2;
        j["Num"] = Num;
        j["CostValue"] = CostValue;
    }
    // Absent or null members keep their current value; text in place of a number throws, which
    // JsonMessage::ReadInto reports as a failed read.
    void ReadOwn(const nlohmann::json& j) override {
        Get(j, "ParentType", ParentType);
        Get(j, "Type1", Type1);
        Get(j, "Type2", Type2);
        Get(j, "Num", Num);
        Get(j, "CostValue", CostValue);
    }
};

}  // namespace Korvo::DataNet
