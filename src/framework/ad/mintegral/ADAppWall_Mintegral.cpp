/*
 * Shows the app wall of one unit id through the SDK and releases its config entry on unload.
 */
#include "framework/ad/mintegral/ADAppWall_Mintegral.h"

#include "framework/ad/ADUnitList.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "platform/ads/Mintegral.h"

namespace LumBasic::AD {

void ADAppWall_Mintegral::Play() {
    platform::MintegralSdk::ShowAppWall(adUnitId);
}

void ADAppWall_Mintegral::OnUnLoad() {
    ReleaseEntry(mgr.m_config->AppWallInfo, adUnitId);
}

}  // namespace LumBasic::AD
