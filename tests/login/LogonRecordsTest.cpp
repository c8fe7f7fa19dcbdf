/*
 * Checks the two logon answer records at byte level, and then how a successful one is spread over
 * the data center's keys. Sample fills a record with awkward values, which the tests serialize,
 * alter or store. Sizes and offsets in the expectations follow from those values, so changing
 * Sample means recalculating them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/net/PBPacket.h"
#include "login/CMD_MB_LogonFailure.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "login/Define.h"
#include "login/VisitorLogon.h"
#include "shell/DataCenter.h"
#include "support/NetPump.h"

using namespace Korvo::Login;
using LumBasic::Net::Packet;
using Bytes = std::vector<uint8_t>;

namespace {

// Builds the common record. The fields are picked so that byte order, text conversion, trimming
// and a negative score each show in a result.
std::unique_ptr<CMD_MB_LogonSuccess> Sample() {
    auto s = std::make_unique<CMD_MB_LogonSuccess>();
    s->nIDUser = 0x01020304;
    s->nIDGame = 9;
    s->nGender = 1;
    s->nIDGuild = 0x0506;
    s->arrcAccounts[0] = u' ';
    s->arrcAccounts[1] = u'a';
    s->arrcAccounts[2] = u'\t';
    s->arrcNickName[0] = u'N';
    s->arrcNickName[1] = u'é';
    s->arrcHeadImage[0] = 'h';
    s->arrcHeadImage[1] = 0xFF;
    s->nSizeDataCustom = 3;
    // The field key is 24 * 8 + 0 = 192, which as a varint takes the two bytes C0 01; the value 2
    // follows.
    s->arrnDataCustom[0] = 0xC0;  // field 24 (dwGender) = 2
    s->arrnDataCustom[1] = 0x01;
    s->arrnDataCustom[2] = 0x02;
    s->nScore = -1;
    s->nRoomCard = 2;
    s->lUserEPScore = 3;
    return s;
}

}  // namespace

TEST(LogonRecords, SuccessLayoutAndRoundTrip) {
    auto s = Sample();
    const Bytes bytes = s->ByteArray().value();
    // 4+4+1+2, accounts 4 chars, nickname 3, under-write 1 (UTF-16), head image 3 bytes,
    // size 2 + 3 custom bytes, then three int64.
    EXPECT_EQ(bytes.size(), 11u + 8 + 6 + 2 + 3 + 2 + 3 + 24);
    // Integers are little-endian: 0x01020304 becomes 4, 3, 2, 1. The single gender byte comes
    // before the guild's 6, 5, with no padding between them.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11), (Bytes{4, 3, 2, 1, 9, 0, 0, 0, 1, 6, 5}));
    // The nickname starts at 11 + 8 = 19, behind the fixed fields and four account characters. It
    // takes three UTF-16 units, the last being the closing NUL.
    EXPECT_EQ(Bytes(bytes.begin() + 19, bytes.begin() + 25), (Bytes{'N', 0, 0xE9, 0, 0, 0}));

    const auto back = Packet::Deserialize<CMD_MB_LogonSuccess>(bytes);
    EXPECT_EQ(back->nIDUser, s->nIDUser);
    EXPECT_EQ(back->nIDGuild, s->nIDGuild);
    EXPECT_EQ(back->arrcNickName, s->arrcNickName);
    EXPECT_EQ(back->nSizeDataCustom, 3);
    EXPECT_EQ(back->nScore, -1);
    EXPECT_EQ(back->lUserEPScore, 3);
}

TEST(LogonRecords, CustomDataLongerThanItsArrayIsRefused) {
    auto s = Sample();
    s->nSizeDataCustom = Define::MaxLenght_UserDataCustom + 1;
    // The filler byte makes any write visible, so a refusal halfway through would be noticed.
    std::vector<uint8_t> buffer(20000, 0xEE);
    int64_t n = -1;
    EXPECT_EQ(s->ToData(buffer, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buffer[0], 0xEE);  // nothing written

    s->nSizeDataCustom = 2;
    Bytes bytes = s->ByteArray().value();
    // The size field lies at 11 + 8 + 6 + 2 + 3 = 30, low byte first. Decoding returns 0 but keeps
    // the size it read, so code using the record must check that size itself.
    bytes[30] = 0xFF;  // the custom size, now 0x2FFF
    bytes[31] = 0x2F;
    CMD_MB_LogonSuccess back;
    EXPECT_EQ(back.FromData(bytes, static_cast<int64_t>(bytes.size())), 0);
    EXPECT_EQ(back.nSizeDataCustom, 0x2FFF);
    Korvo::Core::DataCenter data;
    testsupport::LogCapture log;
    StoreLogonSuccess(back, data);  // stores what decoded, never reads past the array
    EXPECT_TRUE(log.Contains("custom data too long"));
    EXPECT_FALSE(data.Has(Define::UserDefineKey::StrCity));
}

TEST(LogonRecords, FailureRoundTrip) {
    CMD_MB_LogonFailure f;
    f.lResultCode = -5;
    f.szDescribeString[0] = u'n';
    const Bytes bytes = f.ByteArray().value();
    // -5 is FFFFFFFB in two's complement, sent low byte first, then 'n' and the closing NUL at two
    // bytes each.
    EXPECT_EQ(bytes, (Bytes{0xFB, 0xFF, 0xFF, 0xFF, 'n', 0, 0, 0}));
    EXPECT_EQ(Packet::Deserialize<CMD_MB_LogonFailure>(bytes)->lResultCode, -5);
}

TEST(LogonRecords, SuccessStoresTheUserFields) {
    using Key = Define::UserDefineKey;
    Korvo::Core::DataCenter data;
    std::vector<std::string> order;
    // Added before storing, so the list records each key in the order in which listeners are told
    // of it.
    data.AddOnChange([&](const std::string& k, const std::any&, auto) { order.push_back(k); });
    auto s = Sample();
    s->arrcNickName[4] = u'x';  // behind the first NUL: no part of the text
    s->arrcHeadImage[9] = 'z';
    StoreLogonSuccess(*s, data);
    EXPECT_EQ(data.Get<uint32_t>(Key::UintUserID), 0x01020304u);
    EXPECT_EQ(data.Get<uint32_t>(Key::UintGameID), 9u);
    const std::string name = data.Get<std::string>(Key::StrUserName);
    // A fixed-size array's text ends at its first NUL: no padding is stored.
    EXPECT_EQ(name, "N\xC3\xA9");
    // The byte 0xFF is not ASCII and becomes a question mark.
    EXPECT_EQ(data.Get<std::string>(Key::StrHeadImageUrl), "h?");
    EXPECT_EQ(data.Get<int64_t>(Key::LongGold), -1);
    EXPECT_EQ(data.Get<int64_t>(Key::LongEPGold), 3);
    // The blank before and the tab after the letter are trimmed off.
    EXPECT_EQ(data.Get<std::string>(Key::StrAccounts), "a");
    EXPECT_EQ(data.Get<std::string>(Key::StrPassword), data.Get<std::string>(Key::StrAccounts));
    // The record's own nGender is 1, so the 2 can only come from the custom data.
    EXPECT_EQ(data.Get<int32_t>(Key::DwGender), 2);
    EXPECT_EQ(data.Get<std::string>(Key::StrCity), "");
    EXPECT_EQ(order, (std::vector<std::string>{"UserID", "GameID", "UserName", "HeadImageUrl",
                                               "lUserEPScore", "nScore", "StrAccounts",
                                               "StrPassword", "StrCity", "DwGender", "StrBirthday",
                                               "StrRealName", "StrPassPortID"}));
}

TEST(LogonRecords, NoCustomDataStoresEmptyFields) {
    using Key = Define::UserDefineKey;
    auto s = Sample();
    s->nSizeDataCustom = 0;
    Korvo::Core::DataCenter data;
    StoreLogonSuccess(*s, data);
    // The keys must exist even without custom data, so later readers find an empty text and not a
    // missing entry.
    for (const char* key : {Key::StrCity, Key::StrBirthday, Key::StrRealName, Key::StrPassPortID}) {
        EXPECT_TRUE(data.Has(key)) << key;
        EXPECT_EQ(data.Get<std::string>(key), "") << key;
    }
    // Again not taken from nGender, which is still 1 here.
    EXPECT_EQ(data.Get<int32_t>(Key::DwGender), 0);
}
