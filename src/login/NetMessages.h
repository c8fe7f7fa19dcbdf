/*
 * Names login messages by a main and a sub id; a sub id means something only under its main id, as
 * 9 occurs under both 100 and 10001.
 */
#pragma once
// Message ids of the login server.
namespace Korvo::Login {

struct NetMessages {
    static constexpr int MDM_MB_LOGON = 100;
    static constexpr int SUB_MB_LOGON_SUCCESS = 100;
    static constexpr int SUB_MB_LOGON_FAILURE = 101;
    static constexpr int SUB_GP_LOGON_ACCOUNTS = 2;
    static constexpr int SUB_MB_LOGON_VISTOR = 9;
};

struct NetMessagesPBF {
    static constexpr int C_MDM_MB_LOGON = 100;
    static constexpr int C_SUB_MB_LOGON_VISTOR = 9;
    static constexpr int C_MDM_MB_LOBBY = 10001;
    static constexpr int C_SUB_MB_LOBBY_ModifyPersonal = 9;
};

}  // namespace Korvo::Login
