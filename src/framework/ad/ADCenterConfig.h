#pragma once
// The ad-rule configuration: the adverts (configuration id, network number, the network's
// unit id) and the play rules (rule id, advert ids in order of preference, cooldown).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LumBasic::AD {

class ADCenterConfig {
public:
    struct ADStruct {
        int Id = 0;
        int ADMgrType = 0;
        std::optional<std::string> ADId;  // none when absent
    };
    struct RuleStruct {
        int Id = 0;
        std::vector<int> Ads;
        float PlayDur = 0;
    };

    // Bodies above this size are refused without being parsed.
    static constexpr size_t kMaxText = 256 << 10;

    // Parses the JSON text. A missing key reads as 0 / empty / none. A value is taken as
    // a JSON-to-object conversion would take it: a whole-valued float or a text holding
    // a number for a whole number, a text holding a number for a number, a number for an
    // id text; each such field is noted once in `coerced` (when given). Anything that
    // cannot convert (or no JSON at all) makes the whole text invalid: none, with the
    // reason in `error`.
    static std::shared_ptr<ADCenterConfig> Parse(const std::string& text, std::string& error,
                                                 std::vector<std::string>* coerced = nullptr);

    void SetValue(const ADCenterConfig& d);

    std::shared_ptr<std::vector<ADStruct>> ADInfo = std::make_shared<std::vector<ADStruct>>();
    std::shared_ptr<std::vector<RuleStruct>> RuleInfo = std::make_shared<std::vector<RuleStruct>>();
};

}  // namespace LumBasic::AD
