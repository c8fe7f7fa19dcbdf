#pragma once
// The match's usage statistics and analytics events: the arena outlets that send them,
// installed when the match manager initialises.
namespace Korvo::Rondafel {

class BallGameManage;

// Button clicks and the match's GamePublicDraw go to the statistics client, named events
// to the match manager's ICMgr. An outlet whose service is missing does nothing.
void InstallArenaReports(BallGameManage& hub);

}  // namespace Korvo::Rondafel
