/*
 * Names the log areas and switches them on; the mask starts at 0, so keyed messages are dropped
 * until Init runs.
 */
#include "foundation/LogHelper.h"

#include "foundation/XDebug.h"

void LogHelper::Init() {
    XDebug::AddKeyInfo(TVQ, "tvq");
    XDebug::AddKeyInfo(RWK, "rwk");
    XDebug::AddKeyInfo(RWJ, "rwj");
    XDebug::AddKeyInfo(Net, "net");
    XDebug::AddKeyInfo(CLIENT_HOT, "c_hot");
    XDebug::AddKeyInfo(SYS, "sys");
    XDebug::SetLogActive(ALLLOG);
}

void LogHelper::OnGameOver() {
    XDebug::SafeReleaseWriteOut();
}
