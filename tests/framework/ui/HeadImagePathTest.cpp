/*
 * Checks how a picture's web address is turned into a relative storage path, and how that path
 * decides between JPEG and PNG. Trimming comes first, then the mapping to path segments, and the
 * type is judged from the mapped name.
 */
#include "framework/ui/HeadImagePath.h"

#include <gtest/gtest.h>

using LumBasic::UI::HeadImagePath;

namespace {

TEST(HeadImagePathTest, AddressBecomesAPathInsideThePictureFolder) {
    struct Case {
        std::string url, stored;
    };
    // A ".." removes the segment before it and is dropped when none is left. The query is not cut
    // off: in the last case "q?x=1&y=.." is one segment, the next ".." removes it, and "h.1/z"
    // remains. A path left empty becomes "_".
    for (const Case& c : std::vector<Case>{
             {"http://example.com:8080/heads/p1.jpg", "example.com.8080/heads/p1.jpg"},
             {"http://example.com/a.png", "example.com/a.png"},
             {"/http://h/x.png/", "h/x.png"},
             {"http://h/../../../etc/passwd", "etc/passwd"},
             {"http://../../x", "x"},
             {"http://h/a/./b/../c.jpg", "h/a/c.jpg"},
             {"http:///root/.ssh/id", "root/.ssh/id"},
             {"http://h//double//slash", "h/double/slash"},
             {"http://..", "_"},
             {"http://", "http."},  // the slashes go first, so the scheme text is left
             {std::string("http://h/a\0b", 12), "h/a_b"},
             {"http://h:1/q?x=1&y=../../z", "h.1/z"},
         }) {
        const auto stored = HeadImagePath::Relative(c.url);
        EXPECT_EQ(stored.string(), c.stored) << c.url;
        EXPECT_TRUE(stored.is_relative()) << c.url;
        for (const auto& part : stored)
            EXPECT_NE(part, "..") << c.url;
    }
}

TEST(HeadImagePathTest, TrimmedAddressIsWhatIsDownloaded) {
    // The explicit length of 18 keeps the leading NUL, at which a plain C string would end.
    EXPECT_EQ(HeadImagePath::Trimmed(std::string("\0/http://h/a.png//", 18)), "http://h/a.png");
    EXPECT_EQ(HeadImagePath::Trimmed("///"), "");
}

TEST(HeadImagePathTest, JpegOnlyByTheStoredName) {
    // The match is exact and case-sensitive: ".jpeg" and ".JPG" do not count.
    EXPECT_TRUE(HeadImagePath::IsJpeg(HeadImagePath::Relative("http://h.com:80/p.jpg")));
    EXPECT_FALSE(HeadImagePath::IsJpeg(HeadImagePath::Relative("http://h.com/p.jpeg")));
    EXPECT_FALSE(HeadImagePath::IsJpeg(HeadImagePath::Relative("http://h.com/p.JPG")));
    EXPECT_FALSE(HeadImagePath::IsJpeg(HeadImagePath::Relative("http://h.com/p")));
}

}  // namespace
