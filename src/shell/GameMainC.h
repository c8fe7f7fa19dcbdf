#pragma once
// Base of every game module's component: registers the module under its key when its
// scene creates it, then initialises the module.
#include <string>

#include "platform/core/Component.h"

namespace Korvo::Main {

class GameMainC : public platform::Component {
public:
    virtual std::string Key() const = 0;
    virtual void OnInte() {}
    virtual void OnClearData();
    void GoTo(const std::string& game);

    void Awake() override;
};

}  // namespace Korvo::Main
