#pragma once
// Base of every game module's component: registers the module under its key when its
// scene creates it, then initialises the module.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvo::Main {

class GameMainC : public platform::Component {
public:
    virtual std::string Key() const = 0;
    virtual void OnInte() {}
    virtual void OnClearData();
    void GoTo(const std::string& game);

    void Awake() override;

    // What the command line adds to a module once it has started (the bot player, the
    // frame-rate overlay). Called before the application runs; every module's start calls
    // each addition with the module.
    using Addition = std::function<void(GameMainC&)>;
    static void AddOnStart(Addition addition);

private:
    static std::vector<Addition>& additions();
};

}  // namespace Korvo::Main
