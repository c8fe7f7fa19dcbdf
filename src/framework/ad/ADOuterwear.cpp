/*
 * Forwards a wrapper's calls to the network unit it holds and asks the manager for the unit's
 * kind.
 */
#include "framework/ad/ADOuterwear.h"

#include "framework/ad/ADCenter.h"
#include "framework/ad/ADMgr.h"

namespace LumBasic::AD {

void ADOuterwear::OnUnload() {
    // Dropped first, because the callback points to this wrapper, which may be destroyed before
    // the unit.
    ADPlayer->OnResult = nullptr;
    ADPlayer->Unload();
}

ADType ADOuterwear::ADType() const {
    return admgr->GetADType(ADId());
}

void ADOuterwear_Native::Play() {
    auto* native = static_cast<ADNative*>(ADPlayer);
    native->windowParent = adcenter->Data_Transform;
    native->Play();
}

void ADOuterwear_Native::Close() {
    static_cast<ADNative*>(ADPlayer)->Close();
}

}  // namespace LumBasic::AD
