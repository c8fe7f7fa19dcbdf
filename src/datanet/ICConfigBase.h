#pragma once
// Which analytics backend to create, and whether it is used: a data record among the
// engine's named resources.
#include <string>

#include "platform/assets/Asset.h"

namespace InformationCollection {

class ICConfigBase : public platform::DataRecord {
public:
    bool isEnabled = false;
    // Full type name of the ICMgrBase class ("InformationCollection.ICMgr_File").
    std::string IcMgrPath;

    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace InformationCollection
