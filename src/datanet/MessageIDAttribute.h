#pragma once
#include <cstdint>

namespace Korvo::DataNet {

// Marks a record class with its identifier; on the wire it is main * 10000 + sub.
struct MessageIDAttribute {
    const uint32_t main;
    const uint32_t sub;

    constexpr uint32_t WireID() const { return main * 10000u + sub; }
};

struct MessageID {
    static constexpr uint32_t MainID_User = 1;
    static constexpr uint32_t MainID_Game = 2;
    static constexpr uint32_t SubID_User_LoginUser = 1;
    static constexpr uint32_t SubID_Game_ButtonClick = 1;
    static constexpr uint32_t SubID_Game_StaticGameTime = 2;
    static constexpr uint32_t SubID_Game_GameDraw = 3;
    static constexpr uint32_t SubID_Game_GameBuyGoods = 4;
};

}  // namespace Korvo::DataNet
