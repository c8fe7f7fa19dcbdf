/*
 * Checks that ADCenterConfig::Parse turns JSON text into advert and rule lists, or returns nothing
 * and gives a reason. Missing keys take defaults, values that convert without loss are accepted
 * and may be noted, and one unusable value refuses the whole document. The last test feeds it
 * random and oversized text from a fixed seed, to show that it ends in one of those two ways
 * whatever the input.
 */
#include <gtest/gtest.h>

#include <random>

#include "framework/ad/ADCenterConfig.h"

namespace {

using LumBasic::AD::ADCenterConfig;

TEST(ADCenterConfigTest, ReadsTheDocumentAndDefaultsMissingKeys) {
    std::string error;
    auto cfg = ADCenterConfig::Parse(R"({
        "ADInfo": [{"Id": 4, "ADMgrType": 2, "ADId": "u"}, {"ADId": "v"}, {"Id": 5}],
        "RuleInfo": [{"Id": 1, "Ads": [4, 5], "PlayDur": 2.5}, {}]})",
                                     error);
    ASSERT_TRUE(cfg) << error;
    ASSERT_EQ(cfg->ADInfo->size(), 3u);
    EXPECT_EQ((*cfg->ADInfo)[0].ADMgrType, 2);
    EXPECT_EQ((*cfg->ADInfo)[1].Id, 0);
    EXPECT_EQ((*cfg->ADInfo)[1].ADMgrType, 0);
    EXPECT_FALSE((*cfg->ADInfo)[2].ADId.has_value()) << "a missing ADId is none";
    ASSERT_EQ(cfg->RuleInfo->size(), 2u);
    EXPECT_EQ((*cfg->RuleInfo)[0].Ads, (std::vector<int>{4, 5}));
    EXPECT_FLOAT_EQ((*cfg->RuleInfo)[0].PlayDur, 2.5f);
    EXPECT_TRUE((*cfg->RuleInfo)[1].Ads.empty());
    EXPECT_EQ((*cfg->RuleInfo)[1].PlayDur, 0);

    // An empty object is a valid configuration whose lists exist but hold nothing, so they can be
    // dereferenced without a null check.
    auto empty = ADCenterConfig::Parse("{}", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->ADInfo->empty());

    ADCenterConfig copy;
    // The lists are shared, not copied, so a change made through one object shows in the other.
    copy.SetValue(*cfg);
    EXPECT_EQ(copy.ADInfo, cfg->ADInfo) << "SetValue shares the lists";
}

// What a JSON-to-object conversion takes is taken, and each converted field is noted once.
TEST(ADCenterConfigTest, ConvertsWhatAConversionWouldTake) {
    // The rule is that a value converts only if nothing is lost: 1.0 becomes 1 and " 7 " becomes
    // 7, while a number given as ADId becomes its text, 3.5 giving "3.5".
    std::string error;
    std::vector<std::string> notes;
    auto cfg = ADCenterConfig::Parse(R"({
        "ADInfo": [{"Id": 1.0, "ADMgrType": "2", "ADId": 12345}, {"Id": 2.0, "ADId": 3.5}],
        "RuleInfo": [{"Id": " 7 ", "Ads": [1.0, "2"], "PlayDur": "3"}, {"PlayDur": "2.5"}]})",
                                     error, &notes);
    ASSERT_TRUE(cfg) << error;
    const auto& ads = *cfg->ADInfo;
    EXPECT_EQ(ads[0].Id, 1);
    EXPECT_EQ(ads[0].ADMgrType, 2);
    EXPECT_EQ(ads[0].ADId, "12345");
    EXPECT_EQ(ads[1].Id, 2);
    EXPECT_EQ(ads[1].ADId, "3.5");
    const auto& rules = *cfg->RuleInfo;
    EXPECT_EQ(rules[0].Id, 7);
    EXPECT_EQ(rules[0].Ads, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(rules[0].PlayDur, 3.0f);
    EXPECT_FLOAT_EQ(rules[1].PlayDur, 2.5f);
    // Notes go by field, not by value. Id 2.0 in the second advert adds none because "ADInfo.Id"
    // was noted for 1.0, and the "2" in Ads and the PlayDur "2.5" are silent for the same reason,
    // which leaves six.
    EXPECT_EQ(notes,
              (std::vector<std::string>{
                  R"("ADInfo.Id": 1.0 read as 1)", R"("ADInfo.ADMgrType": "2" read as a number)",
                  R"("ADInfo.ADId": 12345 read as the text "12345")",
                  R"("RuleInfo.Id": " 7 " read as a number)", R"("RuleInfo.Ads": 1.0 read as 1)",
                  R"("RuleInfo.PlayDur": "3" read as a number)"}));

    notes.clear();
    ASSERT_TRUE(ADCenterConfig::Parse(R"({"ADInfo": [{"Id": 1, "ADId": "a"}]})", error, &notes));
    EXPECT_TRUE(notes.empty()) << "a document of the expected types needs no note";
}

TEST(ADCenterConfigTest, RefusesWhatIsNotAConfiguration) {
    // A missing key is fine but a null one is not. 1.5 is refused where 1.0 is taken, and 3e9 is
    // whole but above 2147483647, the largest 32-bit int. 1e300 does not fit a float, and "nan"
    // and "30 s" would get past a plain strtof that did not check its result. The last entry is
    // one character longer than kMaxText.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "[1, 2]",
        "\"text\"",
        R"({"ADInfo": 5})",
        R"({"ADInfo": [1]})",
        R"({"ADInfo": [{"Id": "one"}]})",
        R"({"ADInfo": [{"Id": 1.5}]})",
        R"({"ADInfo": [{"Id": "1.5"}]})",
        R"({"ADInfo": [{"Id": 99999999999}]})",
        R"({"ADInfo": [{"Id": 3e9}]})",
        R"({"ADInfo": [{"Id": null}]})",
        R"({"ADInfo": [{"Id": true}]})",
        R"({"ADInfo": [{"ADId": [7]}]})",
        R"({"ADInfo": [{"ADId": true}]})",
        R"({"RuleInfo": {"Id": 0}})",
        R"({"RuleInfo": [{"Ads": "1,2"}]})",
        R"({"RuleInfo": [{"Ads": [1, "2x"]}]})",
        R"({"RuleInfo": [{"PlayDur": "soon"}]})",
        R"({"RuleInfo": [{"PlayDur": "nan"}]})",
        R"({"RuleInfo": [{"PlayDur": "30 s"}]})",
        R"({"RuleInfo": [{"PlayDur": 1e300}]})",
        R"({"ADInfo": [], "RuleInfo": [)",
        std::string(ADCenterConfig::kMaxText + 1, ' '),
    };
    for (auto& text : bad) {
        std::string error;
        EXPECT_FALSE(ADCenterConfig::Parse(text, error)) << text.substr(0, 60);
        EXPECT_FALSE(error.empty()) << text.substr(0, 60);
    }
}

// Random damage to a valid document and random documents of the right words: the parser
// answers every one, with a configuration or a reason, and never fails in any other way.
TEST(ADCenterConfigTest, SurvivesRandomInput) {
    const std::string valid =
        R"({"ADInfo":[{"Id":1,"ADMgrType":0,"ADId":"a"},{"Id":2,"ADMgrType":2,"ADId":"b"}],)"
        R"("RuleInfo":[{"Id":0,"Ads":[1,2],"PlayDur":3},{"Id":1,"Ads":[2],"PlayDur":90}]})";
    std::mt19937 rng(20261223);
    // n must be at least 1, since n - 1 would wrap round for 0.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const char* pieces[] = {"{",
                            "}",
                            "[",
                            "]",
                            ",",
                            ":",
                            "\"ADInfo\"",
                            "\"RuleInfo\"",
                            "\"Id\"",
                            "\"Ads\"",
                            "\"PlayDur\"",
                            "\"ADId\"",
                            "\"ADMgrType\"",
                            "1",
                            "-7",
                            "2.5",
                            "1e400",
                            "null",
                            "true",
                            "\"x\"",
                            "\xff",
                            "\\u0000",
                            " "};
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Even rounds damage a valid document in one to four places, which gets deep into the
        // field checks; odd rounds string together up to 39 pieces, which mostly tests the syntax.
        if (i % 2 == 0) {
            text = valid;
            for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
                // The position may be one past the last character. insert and erase allow that,
                // but overwriting needs the bounds check below.
                size_t at = pick(text.size() + 1);
                switch (pick(3)) {
                    case 0:
                        text.insert(at, pieces[pick(std::size(pieces))]);
                        break;
                    case 1:
                        text.erase(at, pick(6));
                        break;
                    default:
                        if (at < text.size()) text[at] = static_cast<char>(pick(256));
                        break;
                }
            }
        } else {
            for (int n = static_cast<int>(pick(40)); n > 0; --n)
                text += pieces[pick(std::size(pieces))];
        }
        std::string error;
        auto cfg = ADCenterConfig::Parse(text, error);
        if (cfg) {
            ++accepted;
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_FALSE(error.empty()) << text;
        }
    }
    // Without an accepted document the loop would have shown only that refusals work.
    EXPECT_GT(accepted, 0);

    // Megabytes of garbage and deep nesting.
    std::string error;
    std::string garbage(3 << 20, '\0');
    for (auto& c : garbage)
        c = static_cast<char>(pick(256));
    EXPECT_FALSE(ADCenterConfig::Parse(garbage, error));
    // A parser that called itself for each level could run out of stack on 100000 open brackets,
    // so this must come back as an ordinary refusal.
    EXPECT_FALSE(ADCenterConfig::Parse(std::string(100000, '['), error));
    EXPECT_FALSE(ADCenterConfig::Parse(R"({"ADInfo":)" + std::string(100000, '{'), error));
}

}  // namespace
