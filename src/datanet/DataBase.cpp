/*
 * Joins a record's own fields with the shared ones, taking the machine identifier at construction.
 */
#include "datanet/DataBase.h"

#include "foundation/CommonTool.h"

namespace Korvo::DataNet {

DataBase::DataBase() : Machine(CommonTool::GetMachineID()) {}

void DataBase::WriteFields(nlohmann::ordered_json& j) const {
    // Goes first: ordered_json keeps insertion order.
    WriteOwn(j);
    j["KindID"] = KindID;
    j["TypeID"] = TypeID;
    j["Machine"] = Machine;
}

void DataBase::ReadFields(const nlohmann::json& j) {
    ReadOwn(j);
    Get(j, "KindID", KindID);
    Get(j, "TypeID", TypeID);
    Get(j, "Machine", Machine);
}

}  // namespace Korvo::DataNet
