/*
 * Covers the parser for advert settings text, in which parts split by semicolons each give
 * key=value pairs for one network or, without a name, for both. Parse writes into a map the caller
 * has already filled, so what the text leaves out keeps its value.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdNetworkSettings.h"

namespace {

using platform::AdNetworkSettings;
using platform::AdSettings;

std::map<std::string, AdNetworkSettings> Defaults() { return {{"admob", {}}, {"mintegral", {}}}; }

TEST(AdSettingsTest, ReadsEachNetworksPart) {
    auto n = Defaults();
    std::string error;
    ASSERT_TRUE(AdSettings::Parse("admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2", n, error)) << error;
    EXPECT_DOUBLE_EQ(n["admob"].fill, 0.9);
    EXPECT_DOUBLE_EQ(n["admob"].latency, 0.8);
    EXPECT_DOUBLE_EQ(n["mintegral"].fill, 0.5);
    EXPECT_DOUBLE_EQ(n["mintegral"].latency, 2);
    EXPECT_DOUBLE_EQ(n["mintegral"].length, 5) << "untouched keys keep their value";

    // This parses over the map from the call above, and the spaces around names and keys are
    // accepted.
    ASSERT_TRUE(AdSettings::Parse(" fill=0 ; mintegral: showerror=1, earlyclose=0.25, length=3, seed=7", n, error));
    EXPECT_EQ(n["admob"].fill, 0) << "a part without a network name sets both";
    EXPECT_EQ(n["mintegral"].fill, 0);
    EXPECT_EQ(n["mintegral"].showError, 1);
    EXPECT_EQ(n["mintegral"].earlyClose, 0.25);
    EXPECT_EQ(n["mintegral"].length, 3);
    EXPECT_EQ(n["mintegral"].seed, 7u);
}

TEST(AdSettingsTest, RefusesMalformedTextAndChangesNothing) {
    for (const char* text : {"facebook:fill=1", "admob:fill", "admob:fill=high", "admob:fill=1.5",
                             "admob:latency=-1", "admob:speed=2", "admob:seed=1.5", "admob:fill=nan",
                             "admob:fill=0.5;mintegral:fill=2"}) {
        // A fresh map for each text shows that refusal is all or nothing: in the last one the
        // valid admob:fill=0.5 comes first, yet fill must still be 1.
        auto n = Defaults();
        std::string error;
        EXPECT_FALSE(AdSettings::Parse(text, n, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(n["admob"].fill, 1) << text;
    }
}

}  // namespace
