/*
 * Holds the array lengths of the login packets, the device type numbers and the key texts under
 * which StoreLogonSuccess files the user's data.
 */
#pragma once
// Field sizes, device types and the DataCenter keys of the logged-in user.
namespace Korvo::Login {

struct Define {
    // Lengths count elements, not bytes: an account name of 32 char16_t takes 64 bytes.
    static constexpr int LEN_ACCOUNTS = 32;
    static constexpr int LEN_NICKNAME = 32;
    static constexpr int LEN_UNDER_WRITE = 32;
    static constexpr int MaxLenght_HeadImageURL = 256;
    static constexpr int MaxLenght_UserDataCustom = 10240;
    static constexpr int MaxLenght_ErrorDescirbe = 128;

    // LoginDevice::GetDeviceType() returns 16 as a plain number, so a change of the Android value
    // has to be made there too.
    static constexpr int DEVICE_TYPaE_PC = 0;
    static constexpr int DEVICE_TYPE_PCMobile = 1;
    static constexpr int DEVICE_TYPE_ANDROID = 16;
    static constexpr int DEVICE_TYPE_ITOUCH = 32;
    static constexpr int DEVICE_TYPE_IPHONE = 64;
    static constexpr int DEVICE_TYPaE_IPAD = 128;

    // The Set calls in StoreLogonSuccess fix the stored types: uint32_t for the two ids, int64_t
    // for the two gold values, int32_t for DwGender, std::string for the others.
    struct UserDefineKey {
        static constexpr const char* UintUserID = "UserID";
        static constexpr const char* UintGameID = "GameID";
        static constexpr const char* StrUserName = "UserName";
        static constexpr const char* StrHeadImageUrl = "HeadImageUrl";
        static constexpr const char* LongEPGold = "lUserEPScore";
        static constexpr const char* LongGold = "nScore";
        static constexpr const char* StrAccounts = "StrAccounts";
        static constexpr const char* StrPassword = "StrPassword";
        static constexpr const char* StrCity = "StrCity";
        static constexpr const char* DwGender = "DwGender";
        static constexpr const char* StrBirthday = "StrBirthday";
        static constexpr const char* StrRealName = "StrRealName";
        static constexpr const char* StrPassPortID = "StrPassPortID";
    };
};

}  // namespace Korvo::Login
