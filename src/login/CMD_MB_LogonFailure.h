/*
 * Writes and reads a packet of a 32-bit result code followed by a char16_t text. Both directions
 * move the running _offset of the base class, so they must name the fields in the same order.
 */
#pragma once
// The login server's answer to a refused logon (main 100, sub 101).
#include <array>
#include <cstdint>

#include "framework/net/VPacketBase.h"
#include "login/Define.h"

namespace Korvo::Login {

class CMD_MB_LogonFailure : public LumBasic::Net::VPacketBase {
public:
    int64_t ToData(std::span<uint8_t> arrcData, int64_t& nSize) override {
        Reset(arrcData, 0);
        DataPacket(lResultCode);
        StringPacket(szDescribeString);
        // The final offset is reported twice, through nSize and as the result.
        nSize = _offset;
        return _offset;
    }
    int64_t FromData(std::span<const uint8_t> arrcData, int64_t nSize) override {
        Reset(arrcData, nSize);
        DataPacketed(lResultCode);
        StringPacketed(szDescribeString);
        return _offset;
    }

    int32_t lResultCode = 0;
    std::array<char16_t, Define::MaxLenght_ErrorDescirbe> szDescribeString{};
};

}  // namespace Korvo::Login
