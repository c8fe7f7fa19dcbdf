/*
 * Turns the arena's statistics outlets into records sent through the shell's data client, and its
 * named events into calls on the hub's ICMgr. Each lambda looks its service up when called, not
 * when installed, so records reported while the shell instance is absent are dropped.
 */
#include "game/arena/ArenaReports.h"

#include "datanet/ButtonClick.h"
#include "datanet/GameBuyGoods.h"
#include "datanet/GamePublicDraw.h"
#include "datanet/ICMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallGameManage.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel {

void InstallArenaReports(BallGameManage& owner) {
    ArenaOutlets& out = owner.outlets;
    out.sendButtonClick = [](int buttonId) {
        if (!Korvo::Main::KRMain::Instance) return;
        Korvo::DataNet::ButtonClick click;
        click.ButtonID = buttonId;
        Korvo::Main::KRMain::Instance->DataNetMgr().Send(click);
    };
    out.sendGamePublicDraw = [](const std::array<std::string, 6>& params) {
        if (!Korvo::Main::KRMain::Instance) return;
        Korvo::DataNet::GamePublicDraw draw;
        // The array counts from 0 and the record from 1: params[0] becomes Params1, params[5]
        // becomes Params6.
        draw.Params1 = params[0];
        draw.Params2 = params[1];
        draw.Params3 = params[2];
        draw.Params4 = params[3];
        draw.Params5 = params[4];
        draw.Params6 = params[5];
        Korvo::Main::KRMain::Instance->DataNetMgr().Send(draw);
    };
    out.sendGameBuyGoods = [](int parentType, int type1, int type2, int num, int costValue) {
        if (!Korvo::Main::KRMain::Instance) return;
        Korvo::DataNet::GameBuyGoods buy;
        buy.ParentType = parentType;
        buy.Type1 = type1;
        buy.Type2 = type2;
        buy.Num = num;
        buy.CostValue = costValue;
        Korvo::Main::KRMain::Instance->DataNetMgr().Send(buy);
    };
    // Holds a reference to the hub and tests it on each call; the other outlets here capture
    // nothing.
    out.sendEvent = [hub = platform::Ref<BallGameManage>(&owner)](const std::string& name) {
        if (BallGameManage* manage = hub.get()) manage->iCMgr()->SendEvent(name);
    };
}

}  // namespace Korvo::Rondafel
