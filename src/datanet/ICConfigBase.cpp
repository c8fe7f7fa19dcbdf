/*
 * Fills the enabled flag and backend name from which ICMgr::Init decides what to create.
 */
#include "datanet/ICConfigBase.h"

#include "platform/assets/RecordRegistry.h"
#include "platform/core/Fields.h"

namespace InformationCollection {

PLATFORM_RECORD(ICConfigBase);

void ICConfigBase::Deserialize(const platform::Fields& fields) {
    fields.Get("isEnabled", isEnabled);
    fields.Get("IcMgrPath", IcMgrPath);
}

}  // namespace InformationCollection
