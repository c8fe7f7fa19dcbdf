#pragma once
// What the arena asks of the module that runs it: the hub the module made. The module
// (above the arena) implements it; the arena finds the module by its key in the shell's
// data center and never needs the module's own type.
namespace Korvo::Rondafel {

class BallGameManage;

class ArenaModule {
public:
    virtual BallGameManage* hub() const = 0;

protected:
    ~ArenaModule() = default;
};

}  // namespace Korvo::Rondafel
