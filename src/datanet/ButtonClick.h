/*
 * Adds a single number to the shared statistics record; DataBase calls WriteOwn before adding its
 * own fields, so ButtonID comes first in the JSON object.
 */
#pragma once
#include "datanet/DataBase.h"

namespace Korvo::DataNet {

// One press of a tracked button (0: the application opened).
class ButtonClick : public DataBase {
public:
    static constexpr MessageIDAttribute ID{MessageID::MainID_Game,
                                           MessageID::SubID_Game_ButtonClick};
    const MessageIDAttribute* messageID() const override { return &ID; }

    int ButtonID = 0;

protected:
    void WriteOwn(nlohmann::ordered_json& j) const override { j["ButtonID"] = ButtonID; }
    // An absent or null member leaves ButtonID as it was.
    void ReadOwn(const nlohmann::json& j) override { Get(j, "ButtonID", ButtonID); }
};

}  // namespace Korvo::DataNet
