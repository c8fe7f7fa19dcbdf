/*
 * Packs and unpacks the success answer field by field along the running _offset of the base class.
 * ToData and FromData must keep the same field order, or every field after the difference is read
 * from the wrong place.
 */
#include "login/CMD_MB_LogonSuccess.h"

namespace Korvo::Login {

int64_t CMD_MB_LogonSuccess::ToData(std::span<uint8_t> arrcData, int64_t& size) {
    size = 0;
    // Refused before anything is written.
    if (nSizeDataCustom > arrnDataCustom.size()) return 0;
    Reset(arrcData, 0);
    DataPacket(nIDUser);
    DataPacket(nIDGame);
    DataPacket(nGender);
    DataPacket(nIDGuild);
    StringPacket(arrcAccounts);
    StringPacket(arrcNickName);
    StringPacket(arrcUnderWrite);
    AStringPacket(arrcHeadImage);
    DataPacket(nSizeDataCustom);
    ArrayPacket(std::span<const uint8_t>(arrnDataCustom), nSizeDataCustom);
    DataPacket(nScore);
    DataPacket(nRoomCard);
    DataPacket(lUserEPScore);
    size = _offset;
    return _offset;
}

int64_t CMD_MB_LogonSuccess::FromData(std::span<const uint8_t> arrcData, int64_t size) {
    Reset(arrcData, size);
    DataPacketed(nIDUser);
    DataPacketed(nIDGame);
    DataPacketed(nGender);
    DataPacketed(nIDGuild);
    StringPacketed(arrcAccounts);
    StringPacketed(arrcNickName);
    StringPacketed(arrcUnderWrite);
    AStringPacketed(arrcHeadImage);
    DataPacketed(nSizeDataCustom);
    // The length comes from the packet, and a uint16_t can say 65535 where the array holds 10240.
    // After this return nSizeDataCustom still has the large value and the last three fields are
    // unread.
    if (nSizeDataCustom > arrnDataCustom.size()) return 0;
    ArrayPacketed(std::span<uint8_t>(arrnDataCustom), nSizeDataCustom);
    DataPacketed(nScore);
    DataPacketed(nRoomCard);
    DataPacketed(lUserEPScore);
    return _offset;
}

}  // namespace Korvo::Login
