/*
 * Holds four optional device texts and maps each to a JSON key of the same name through Put and
 * Get. NetMgr reads messageID() to address the record, so main 1 and sub 1 become 10001.
 */
#pragma once
#include "datanet/DataBase.h"

namespace Korvo::DataNet {

// The device, sent once when the application starts.
class LoginUserInfo : public DataBase {
public:
    static constexpr MessageIDAttribute ID{MessageID::MainID_User, MessageID::SubID_User_LoginUser};
    const MessageIDAttribute* messageID() const override { return &ID; }

    std::optional<std::string> IP;
    std::optional<std::string> PhoneModel;
    std::optional<std::string> SystemBuild;
    std::optional<std::string> TeleOperators;

protected:
    // The keys must match those in ReadOwn, or a written record will not read back.
    void WriteOwn(nlohmann::ordered_json& j) const override {
        Put(j, "IP", IP);
        Put(j, "PhoneModel", PhoneModel);
        Put(j, "SystemBuild", SystemBuild);
        Put(j, "TeleOperators", TeleOperators);
    }
    void ReadOwn(const nlohmann::json& j) override {
        Get(j, "IP", IP);
        Get(j, "PhoneModel", PhoneModel);
        Get(j, "SystemBuild", SystemBuild);
        Get(j, "TeleOperators", TeleOperators);
    }
};

}  // namespace Korvo::DataNet
