#pragma once
// The application's entry component: creates the process-wide services, starts the game
// module, pumps the services every frame.
#include <memory>
#include <string>

#include "datanet/NetMgr.h"
#include "framework/ui/HeadTool.h"
#include "framework/ad/ADCenter.h"
#include "platform/core/Component.h"
#include "shell/DataCenter.h"
#include "shell/GameCenter.h"
#include "shell/GameInfo.h"

namespace Korvo::Main {

class KRMain : public platform::Component {
public:
    static inline KRMain* Instance = nullptr;
    // Set from the command line: the module to start with instead of the root game, and
    // where to write the data center at quit.
    static inline std::string StartModule;
    static inline std::string DumpDataFile;

    Korvo::Main::GameCenter& GameCenter() { return *_gamecenter; }
    Korvo::Core::DataCenter& DataCenter() { return *_datacenter; }
    Korvo::Main::GameInfo& GameInfo() { return *gameInfo_; }
    LumBasic::UI::HeadTool& HeadTool() { return *_headTool; }
    Korvo::DataNet::NetMgr& DataNetMgr() { return *_dataNetMgr; }
    LumBasic::AD::ADCenter& ADCenter() { return *_ADCenter; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Korvo::Main::GameCenter> _gamecenter;
    std::unique_ptr<Korvo::Core::DataCenter> _datacenter;
    std::unique_ptr<Korvo::Main::GameInfo> gameInfo_;
    std::unique_ptr<LumBasic::UI::HeadTool> _headTool;
    std::unique_ptr<Korvo::DataNet::NetMgr> _dataNetMgr;
    std::unique_ptr<LumBasic::AD::ADCenter> _ADCenter;
};

}  // namespace Korvo::Main
