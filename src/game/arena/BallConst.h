#pragma once
// Asset keys of the arena game. The match brings the templates, windows, effects and
// statistics button ids.
namespace Korvo::Rondafel {

struct BallConst {
    static constexpr const char* key = "Rondafel";
    // The tuning record, in the module's asset group.
    static constexpr const char* BallData = "Games/Rondafel/BallData";
};

}  // namespace Korvo::Rondafel
