/*
 * Checks what CommonTool, SystemInfo and LumSDK report about a Linux desktop, from hashes and
 * addresses to locale, model and the stored identifier behind the machine id. Where a value
 * depends on the host, a test either passes in its own directories and tables or compares two
 * accessors that must agree. Locale variables and the data folder belong to the whole process, so
 * the tests that change them save them first and put them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "foundation/CommonTool.h"
#include "foundation/LumSDK.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Texture2D.h"
#include "support/EngineFixture.h"

using platform::SystemInfo;

namespace {

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next call reads it. Old content is replaced, and a missing parent directory leaves no file and
// raises no error.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Gives the first line without its newline. A file that cannot be opened gives an empty string,
// which then fails the caller's comparison.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(CommonToolTest, Md5OfAsciiBytes) {
    struct Case {
        std::string text, md5;
    };
    // The three fixed digests prove the hash; the last two cases only prove the replacement, since
    // their expected values come from the same function. C3 A9 is two bytes but one UTF-8
    // character, so it must give one '?'. The last literal is split because "b" would otherwise be
    // read as a further digit of the hex escape.
    for (const Case& c : std::vector<Case>{
             {"", "d41d8cd98f00b204e9800998ecf8427e"},
             {"abc", "900150983cd24fb0d6963f7d28e17f72"},
             {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
             // Outside ASCII every character counts as one '?'.
             {"\xC3\xA9", CommonTool::GetMD5String("?")},
             {"a\xE4\xB8\xAD"
              "b",
              CommonTool::GetMD5String("a?b")},
         })
        EXPECT_EQ(CommonTool::GetMD5String(c.text), c.md5) << c.text;
}

TEST(CommonToolTest, ByteToStringTrimsNulsOnlyWhenAsked) {
    std::vector<uint8_t> bytes{0, 'a', 0, 'b', 0, 0};
    // Trimming drops the one leading and two trailing NULs but keeps the one between 'a' and 'b'.
    // The expected string needs its explicit length 3, or it would end at that inner NUL.
    EXPECT_EQ(CommonTool::ByteToString(bytes, true), std::string("a\0b", 3));
    EXPECT_EQ(CommonTool::ByteToString(bytes, false).size(), 6u);
    EXPECT_EQ(CommonTool::ByteToString({0, 0}, true), "");
    EXPECT_EQ(CommonTool::ByteToString({'x', 0xE9}, false), "x?");
}

TEST(CommonToolTest, IpNumberPutsFirstOctetLowest) {
    const std::string text = CommonTool::LocalIPAddress();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, std::regex(R"((\d+)\.(\d+)\.(\d+)\.(\d+))"))) << text;
    const uint32_t ip = CommonTool::GetIP();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((ip >> (8 * i)) & 0xFF, static_cast<uint32_t>(std::stoi(m[i + 1]))) << text;
}

TEST(CommonToolTest, AddressOfTheHostNameUnlessItIsLoopback) {
    using A = std::array<uint8_t, 4>;
    using List = std::vector<A>;
    struct Case {
        List lookedUp, interfaces;
        A chosen;
    };
    const A lan{192, 168, 1, 20}, wifi{10, 0, 0, 7}, own{127, 0, 1, 1}, lo{127, 0, 0, 1};
    for (const Case& c : std::vector<Case>{
             {{lan}, {wifi, lo}, lan},        // the lookup's address
             {{own, lan}, {wifi, lo}, lan},   // its first that is not loopback
             {{own}, {wifi, lan, lo}, wifi},  // a desktop's /etc/hosts: an interface
             {{}, {lo, wifi}, wifi},          // no lookup answer
             {{own}, {lo}, own},              // nothing but loopback
             {{}, {}, A{0, 0, 0, 0}},         // no address at all
         })
        EXPECT_EQ(CommonTool::ChooseAddress(c.lookedUp, c.interfaces), c.chosen);
}

// LC_ALL goes before LC_MESSAGES and that before LANG. An empty value counts as unset, so "" falls
// through to fr_CA, while POSIX ends the search with no locale even though LANG names one. The
// text is cut before the encoding: de_AT.UTF-8@euro gives de_AT.
TEST(SystemInfoTest, LocaleWithoutEncodingOrModifier) {
    struct Case {
        const char *all, *messages, *lang, *locale;
    };
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The text is copied because setenv may invalidate the pointer from getenv. After this,
        // saved[i] only tells whether the variable was set.
        if (saved[i]) keep[i] = saved[i];
    }
    for (const Case& c :
         {Case{nullptr, nullptr, "pt_PT.UTF-8", "pt_PT"},
          Case{"de_AT.UTF-8@euro", nullptr, "pt_PT.UTF-8", "de_AT"},
          Case{"", "fr_CA", "pt_PT", "fr_CA"}, Case{nullptr, nullptr, "C.UTF-8", ""},
          Case{"POSIX", nullptr, "pt_PT", ""}, Case{nullptr, nullptr, nullptr, ""}}) {
        const char* values[3] = {c.all, c.messages, c.lang};
        // A null value removes the variable and "" sets it to empty; the table needs both states.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(SystemInfo::locale(), c.locale) << (c.lang ? c.lang : "-");
        EXPECT_EQ(LumBasic::SDK::LumSDK::DesktopOperators(), *c.locale ? c.locale : "none");
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
}

TEST(CommonToolTest, DesktopDeviceTexts) {
    EXPECT_EQ(CommonTool::GetOperators(), LumBasic::SDK::LumSDK::DesktopOperators());
    EXPECT_FALSE(CommonTool::GetPhoneBrand().empty());
    EXPECT_TRUE(CommonTool::GetOsVersion().starts_with("Linux")) << CommonTool::GetOsVersion();
    EXPECT_EQ(CommonTool::GetDeviceType(), 16);
}

TEST(SystemInfoTest, DeviceModelFromFirmwareNames) {
    testing_support::TempDir dmi;
    const auto tree = dmi.path() / "model";
    EXPECT_TRUE(SystemInfo::deviceModelFrom(dmi.path(), tree).starts_with("unknown"));
    // The length 31 takes in the closing NUL that the literal spells out; the expected name has 30
    // characters, so the reader must drop it.
    Write(tree, std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    EXPECT_EQ(SystemInfo::deviceModelFrom(dmi.path(), tree), "Raspberry Pi 4 Model B Rev 1.4");
    // The tree file is still there, so this also shows that the vendor and product files win over
    // it.
    Write(dmi.path() / "sys_vendor", "LENOVO\n");
    Write(dmi.path() / "product_name", "  20XW \n");
    EXPECT_EQ(SystemInfo::deviceModelFrom(dmi.path(), tree), "LENOVO 20XW");
    // What firmware leaves unfilled is no name.
    Write(dmi.path() / "product_name", "To Be Filled By O.E.M.\n");
    EXPECT_EQ(SystemInfo::deviceModelFrom(dmi.path(), tree), "LENOVO");
}

TEST(SystemInfoTest, OperatingSystemFromUnameAndOsRelease) {
    testing_support::TempDir etc;
    const auto usr = etc.path() / "usr-os-release";
    Write(usr, "NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // The kernel part differs between hosts, so it is taken from a call whose only path does not
    // exist and then used as the prefix of the full expectation. An absent path is skipped, not an
    // error, and PRETTY_NAME is used without its quotes, not NAME.
    const std::string bare = SystemInfo::operatingSystemFrom({etc.path() / "absent"});
    EXPECT_TRUE(bare.starts_with("Linux ")) << bare;
    EXPECT_EQ(SystemInfo::operatingSystemFrom({etc.path() / "absent", usr}),
              bare + " Debian GNU/Linux 12 (bookworm)");
}

TEST(SystemInfoTest, DeviceIdentifierIsCreatedOnceAndKept) {
    testing_support::TempDir data;
    const auto before = SystemInfo::dataFolder();
    // The "nested" folder does not exist yet, so creating the identifier must create the folder as
    // well.
    SystemInfo::SetDataFolder(data.path() / "nested");
    const std::string first = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
    EXPECT_EQ(Read(data.path() / "nested" / "device-id"), first);
    // A damaged file is replaced by a new identifier, not used as one.
    Write(data.path() / "nested" / "device-id", "garbage!");
    const std::string second = SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(second, first);
    EXPECT_EQ(Read(data.path() / "nested" / "device-id"), second);
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is
    // reached and later tests get the old folder back.
    SystemInfo::SetDataFolder(before);
}

TEST(CommonToolTest, MachineIdIsMd5OfTheStoredIdentifier) {
    const std::string id = CommonTool::GetMachineID();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(CommonTool::GetMachineID(), id);
    EXPECT_EQ(id, CommonTool::GetMD5String(SystemInfo::deviceUniqueIdentifier()));
}

}  // namespace

namespace {

TEST(LumSDKTest, BridgeObjectIsMadeOnceAndSurvivesSceneLoads) {
    // This has to come before the Engine below is made, since Ins() gives an object once an engine
    // exists.
    EXPECT_EQ(LumBasic::SDK::LumSDK::Ins(), nullptr) << "no engine, no bridge object";
    platform::Engine engine;
    auto* sdk = LumBasic::SDK::LumSDK::Ins();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(LumBasic::SDK::LumSDK::Ins(), sdk);
    EXPECT_EQ(sdk->gameObject()->name(), "LumSDK");
    EXPECT_TRUE(sdk->gameObject()->persistent());
    EXPECT_EQ(CommonTool::GetOperators(), LumBasic::SDK::LumSDK::DesktopOperators());
    EXPECT_EQ(CommonTool::GetPhoneBrand(), SystemInfo::deviceModel());
}

}  // namespace

namespace {

TEST(CommonToolTest, ScaleTexureSamplesBilinearlyAtTheCornerCoordinates) {
    auto source = std::make_shared<platform::Texture2D>(2, 1);
    source->SetPixel(0, 0, platform::Color::black());
    source->SetPixel(1, 0, platform::Color::white());
    EXPECT_EQ(CommonTool::ScaleTexure(source, 2, 1), source) << "already that size";
    auto scaled = CommonTool::ScaleTexure(source, 4, 1);
    ASSERT_NE(scaled, source);
    ASSERT_EQ(scaled->width(), 4);
    // The sample point is x / 4, the left edge of each target pixel, not its centre: 0, 0.25, 0.5
    // and 0.75. Sampling at (x + 0.5) / 4 would shift the picture and fail here.
    for (int x = 0; x < 4; ++x) {
        const platform::Color want = source->GetPixelBilinear(x / 4.0f, 0);
        EXPECT_EQ(scaled->GetPixel32(x, 0), platform::Color32::From(want)) << x;
    }
    EXPECT_EQ(scaled->GetPixel32(0, 0), platform::Color32::From(platform::Color::black()));
    EXPECT_LT(scaled->GetPixel32(2, 0).r, 255) << "between the two pixels, not the nearest";
    EXPECT_GT(scaled->GetPixel32(2, 0).r, 0);
}

}  // namespace
