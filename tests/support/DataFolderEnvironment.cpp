// Every test executable keeps what it stores about the device in a temporary data folder,
// never in the real one.
#include <gtest/gtest.h>

#include "platform/device/SystemInfo.h"
#include "support/EngineFixture.h"

namespace {

class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::SystemInfo::SetDataFolder(folder_.path()); }

private:
    testing_support::TempDir folder_;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

}  // namespace
