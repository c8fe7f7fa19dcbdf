/*
 * Carries two play-time numbers under main 2 and sub 2, which NetMgr sends as 20002.
 */
#pragma once
#include "datanet/DataBase.h"

namespace Korvo::DataNet {

// Play time, sent when the application quits.
class StaticTime : public DataBase {
public:
    static constexpr MessageIDAttribute ID{MessageID::MainID_Game,
                                           MessageID::SubID_Game_StaticGameTime};
    const MessageIDAttribute* messageID() const override { return &ID; }

    int TimeType = 0;
    int Times = 0;

protected:
    void WriteOwn(nlohmann::ordered_json& j) const override {
        // Plain ints have no absent state, so both keys are written even when the values are 0.
        j["TimeType"] = TimeType;
        j["Times"] = Times;
    }
    void ReadOwn(const nlohmann::json& j) override {
        Get(j, "TimeType", TimeType);
        Get(j, "Times", Times);
    }
};

}  // namespace Korvo::DataNet
