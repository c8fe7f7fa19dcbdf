#pragma once
// Named cooldowns in real time. A cooldown is started under a key, asked how much is left,
// and announced by OnCDOver when it runs out or is cancelled; the expired entry is dropped
// at the end of the update that saw it run out.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "framework/common/CD.h"
#include "framework/common/MonoSingletion.h"
#include "platform/core/Event.h"

namespace LumBasic::Common {

class CDMgr : public MonoSingletion<CDMgr> {
public:
    // Starts or restarts `key` for `time` seconds; a time of 0 cancels it. `cur` is unused.
    static void SetCD(const std::string& key, float time, float cur = 0);
    static float LeftTime(const std::string& key);
    static float Percent(const std::string& key);
    static bool HaveCD(const std::string& key);

    void _SetCD(const std::string& key, float time, float cur = 0);
    float _LeftTime(const std::string& key) const;
    float _Percent(const std::string& key) const;

    void Update() override;

    platform::Event<const std::string&> OnCDOver;

private:
    std::map<std::string, std::shared_ptr<CD>> cdDic;
    std::deque<std::string> removeCD;
};

}  // namespace LumBasic::Common
