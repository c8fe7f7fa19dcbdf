/*
 * Keeps the hub handed to a window and gives it back as a plain pointer.
 */
#include "game/screens/HubWindow.h"

#include "game/arena/BallGameManage.h"

namespace Korvo::Rondafel {

BallGameManage* HubWindow::hub() const {
    return hub_.get();
}

void HubWindow::SetHub(BallGameManage* hub) {
    hub_ = hub;
}

}  // namespace Korvo::Rondafel
