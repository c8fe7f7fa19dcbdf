#pragma once
// The login server's answer to a successful logon (main 100, sub 100).
#include <array>
#include <cstdint>

#include "framework/net/VPacketBase.h"
#include "login/Define.h"

namespace Korvo::Login {

class CMD_MB_LogonSuccess : public LumBasic::Net::VPacketBase {
public:
    int64_t ToData(std::span<uint8_t> arrcData, int64_t& nSize) override;
    int64_t FromData(std::span<const uint8_t> arrcData, int64_t nSize) override;

    uint32_t nIDUser = 0;
    uint32_t nIDGame = 0;
    uint8_t nGender = 0;
    uint16_t nIDGuild = 0;
    std::array<char16_t, Define::LEN_ACCOUNTS> arrcAccounts{};
    std::array<char16_t, Define::LEN_NICKNAME> arrcNickName{};
    std::array<char16_t, Define::LEN_UNDER_WRITE> arrcUnderWrite{};
    std::array<uint8_t, Define::MaxLenght_HeadImageURL> arrcHeadImage{};
    uint16_t nSizeDataCustom = 0;
    // A PBF_MB_CustomUserDataInfo message in its first nSizeDataCustom bytes.
    std::array<uint8_t, Define::MaxLenght_UserDataCustom> arrnDataCustom{};
    int64_t nScore = 0;
    int64_t nRoomCard = 0;
    int64_t lUserEPScore = 0;
};

}  // namespace Korvo::Login
