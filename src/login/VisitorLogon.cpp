/*
 * Builds the logon request from the device's data and turns a success answer into data center
 * entries. StoreLogonSuccess passes the packet's fixed arrays through Utf16Text and AsciiText, and
 * stores the plain fields before it looks at the custom block. A block that is too long therefore
 * costs only the fields inside it.
 */
#include "login/VisitorLogon.h"

#include <algorithm>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/PBPacket.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "login/Define.h"
#include "shell/DataCenter.h"

namespace Korvo::Login {

protobufLogin::PBF_MB_LogonVistor BuildVisitorLogon(const std::string& machineId,
                                                    uint32_t clientAddr, uint32_t deviceType) {
    protobufLogin::PBF_MB_LogonVistor logon;
    logon.set_wmoduleid(65535);
    logon.set_dwplazaversion(0);
    logon.set_nversionres(0);
    logon.set_cbdevicetype(deviceType);
    // substr does not fail on a short id: 32 characters give the first 30, and 20 stay 20. The
    // machineid field below carries the id in full.
    logon.set_account(machineId.substr(0, 30));
    logon.set_machineid(machineId);
    logon.set_idchannel(10);
    logon.set_ntypetelecom2(1);
    logon.set_clientaddr(clientAddr);
    return logon;
}

std::string Utf16Text(std::span<const char16_t> chars) {
    // Without a NUL, find returns the end and the whole array counts as text.
    chars = chars.first(std::find(chars.begin(), chars.end(), u'\0') - chars.begin());
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t c = chars[i];
        // A high surrogate followed by a low one forms one code point and uses up both units: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The test of i + 1 keeps a high
        // surrogate in last place from reading past the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        // UTF-8 takes one to four bytes by the size of the code point; each byte after the first
        // carries six bits. 0xE9 becomes C3 A9, and 0x1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string AsciiText(std::span<const uint8_t> bytes) {
    bytes = bytes.first(std::find(bytes.begin(), bytes.end(), uint8_t{0}) - bytes.begin());
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes)
        out += b < 0x80 ? static_cast<char>(b) : '?';
    return out;
}

namespace {

// A fixed ASCII set, independent of the locale and, unlike std::isspace, well defined for a
// negative char.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Works on the half-open range b to e; the comparisons of b with e stop both loops on a text of
// nothing but spaces, which gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsWhiteSpace(s[b]))
        ++b;
    while (e > b && IsWhiteSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

void StoreLogonSuccess(const CMD_MB_LogonSuccess& answer, Core::DataCenter& data) {
    using Key = Define::UserDefineKey;
    data.Set<uint32_t>(Key::UintUserID, answer.nIDUser);
    data.Set<uint32_t>(Key::UintGameID, answer.nIDGame);
    data.Set<std::string>(Key::StrUserName, Utf16Text(answer.arrcNickName));
    data.Set<std::string>(Key::StrHeadImageUrl, AsciiText(answer.arrcHeadImage));
    data.Set<int64_t>(Key::LongEPGold, answer.lUserEPScore);
    data.Set<int64_t>(Key::LongGold, answer.nScore);
    const std::string accounts = Trim(Utf16Text(answer.arrcAccounts));
    data.Set<std::string>(Key::StrAccounts, accounts);
    data.Set<std::string>(Key::StrPassword, accounts);

    // The span below would reach past the array with a larger count. On this return the five keys
    // of the custom block are not set at all, so they keep whatever they held.
    if (answer.nSizeDataCustom > answer.arrnDataCustom.size()) {
        XDebug::LogErrorFormat(LogHelper::Net, "CMD_MB_LogonSuccess custom data too long: {0}",
                               answer.nSizeDataCustom);
        return;
    }
    // A custom block that does not decode leaves the fields empty (logged by the decoder).
    protobufLogin::PBF_MB_CustomUserDataInfo custom;
    LumBasic::Net::MergeProtobuf(
        custom, std::span<const uint8_t>(answer.arrnDataCustom.data(), answer.nSizeDataCustom));
    data.Set<std::string>(Key::StrCity, custom.strcity());
    // The stored gender is the one from the custom block, not the packet's own nGender.
    data.Set<int32_t>(Key::DwGender, custom.dwgender());
    data.Set<std::string>(Key::StrBirthday, custom.strbirthday());
    data.Set<std::string>(Key::StrRealName, custom.strrealname());
    data.Set<std::string>(Key::StrPassPortID, custom.strpassportid());
}

}  // namespace Korvo::Login
