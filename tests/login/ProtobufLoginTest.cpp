/*
 * Pins the wire form of the login messages from three sides. One test compares exact bytes, one
 * decodes empty, unknown and cut-off input through PBPacket, and the rest check the request that
 * BuildVisitorLogon fills in, the last by letting the protoc program decode it. That last test
 * needs protoc on the command path and the schema under RONDAFEL_SOURCE_DIR. The tests share only
 * the helpers and kMachine, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/net/PBPacket.h"
#include "login/VisitorLogon.h"
#include "login/protobufLogin.pb.h"
#include "support/EngineFixture.h"

using namespace LumBasic::Net;
using Korvo::Login::BuildVisitorLogon;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Encode(const google::protobuf::MessageLite& m) {
    Bytes out(m.ByteSizeLong());
    WriteProtobuf(m, out);
    return out;
}

// Runs a command and returns what it printed.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    // The loop ends when fread returns 0. The buffer is not null-terminated, so the count n must
    // go to append.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    pclose(p);
    return out;
}

const std::string kMachine = "0123456789abcdef0123456789abcdef";

}  // namespace

TEST(ProtobufLogin, ModuleIdAloneEncodesAsFourBytes) {
    protobufLogin::PBF_MB_LogonVistor m;
    m.set_wmoduleid(65535);
    // 0x08 is field 1 as a varint (1 << 3). 65535 splits into groups of seven bits, lowest first:
    // 127 + (127 << 7) + (3 << 14).
    EXPECT_EQ(Encode(m), (Bytes{0x08, 0xFF, 0xFF, 0x03}));
}

TEST(ProtobufLogin, EmptyBytesAndUnknownFieldsDecode) {
    PBPacket<protobufLogin::PBF_MB_CustomUserDataInfo> empty;
    EXPECT_EQ(empty.FromData(Bytes{}, 0), 0);
    EXPECT_EQ(empty.Value.strcity(), "");
    EXPECT_EQ(empty.Value.dwgender(), 0);
    EXPECT_FALSE(empty.Value.bisfirstpurchase());

    // Field 99 (varint 5) is not in the schema; field 23 is strCity "ab".
    const Bytes bytes = {0x98, 0x06, 0x05, 0xBA, 0x01, 0x02, 'a', 'b'};
    PBPacket<protobufLogin::PBF_MB_CustomUserDataInfo> p;
    // The tag 0x98 0x06 is 792, or 99 << 3, and 0xBA 0x01 is 186, or 23 << 3 plus wire type 2. The
    // result counts the skipped field's bytes too.
    EXPECT_EQ(p.FromData(bytes, static_cast<int64_t>(bytes.size())), 8);
    EXPECT_EQ(p.Value.strcity(), "ab");

    PBPacket<protobufLogin::PBF_MB_CustomUserDataInfo> broken;
    // The string claims 9 bytes and only one follows. Failure returns 0, just as empty input does.
    EXPECT_EQ(broken.FromData(Bytes{0xBA, 0x01, 0x09, 'a'}, 4), 0);
}

TEST(ProtobufLogin, VisitorLogonRequestFields) {
    const auto m = BuildVisitorLogon(kMachine, 0x0100007F, 16);
    EXPECT_EQ(m.account(), kMachine.substr(0, 30));
    EXPECT_EQ(m.account().size(), 30u);
    EXPECT_EQ(kMachine.rfind(m.account(), 0), 0u);
    EXPECT_EQ(m.wmoduleid(), 65535u);
    EXPECT_EQ(m.idchannel(), 10);
    EXPECT_EQ(m.ntypetelecom2(), 1);
    EXPECT_EQ(m.cbdevicetype(), 16u);
    EXPECT_EQ(m.clientaddr(), 0x0100007Fu);
}

// The request's bytes read back by protoc itself, against the schema file.
TEST(ProtobufLogin, ProtocDecodesTheRequestBody) {
    PBPacket<protobufLogin::PBF_MB_LogonVistor> packet;
    packet.Value = BuildVisitorLogon(kMachine, 0x0100007F, 16);
    const auto body = packet.ByteArray();
    ASSERT_TRUE(body);
    testing_support::TempDir dir;
    const auto file = dir.path() / "body.bin";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(body->data()),
               static_cast<std::streamsize>(body->size()));
    const std::string schemaDir = std::string(RONDAFEL_SOURCE_DIR) + "/src/login";
    const std::string text =
        RunCommand("protoc --proto_path=" + schemaDir +
                   " --decode=protobufLogin.PBF_MB_LogonVistor protobufLogin.proto < " +
                   file.string() + " 2>&1");
    // Stderr is merged into the text, so a protoc that fails shows its message in the mismatch.
    // 16777343 is 0x0100007F in decimal.
    EXPECT_EQ(text,
              "wModuleID: 65535\n"
              "cbDeviceType: 16\n"
              "Account: \"0123456789abcdef0123456789abcd\"\n"
              "ClientAddr: 16777343\n"
              "MachineID: \"0123456789abcdef0123456789abcdef\"\n"
              "IDChannel: 10\n"
              "nTypeTelecom2: 1\n");
}
