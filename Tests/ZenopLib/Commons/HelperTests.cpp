/*
 * Pins the exact results of small helpers for text, byte sizes, JSON, dictionaries, indexing, a
 * placeholder image and the library version. Most checks are plain input and output pairs. The
 * image and version tests first set process-wide Application state, the screen scale and the
 * host's bundle, so that setup must stay ahead of the calls it affects.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Helpers/DummyImage.h>
#include <ZenopLib/Commons/Helpers/Helpers.h>
#include <ZenopLib/Commons/Version.h>

namespace zenop {
namespace {

using namespace tests;

TEST(Helpers, IndentEveryKindOfLineEnd) {
    EXPECT_EQ(znl_indentNewLines("Å b"), "Å b");
    // A carriage return and the line feed after it count as two line ends, so the pair gives two
    // breaks, each followed by a tab.
    EXPECT_EQ(znl_indentNewLines("a\r\nb"), "a\n\t\n\tb");
    EXPECT_EQ(znl_indentNewLines("1\v2\f3\u00854\u20285\u2029"), "1\n\t2\n\t3\n\t4\n\t5\n\t");
}

TEST(Helpers, WriteByteSizesInBinaryUnits) {
    // Units step by 1024: 1536 / 1024 is 1.50 KiB, while 1023 stays in bytes. The smallest int64
    // has no positive counterpart in its type, so its size can't be found by negating the integer.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00 B"},           {1023, "1023.00 B"},  {1536, "1.50 KiB"},
        {1'048'576, "1.00 MiB"}, {-2048, "-2.00 KiB"}, {std::numeric_limits<std::int64_t>::min(), "-8.00 EiB"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(znl_readableByteSize(count), expected);
    }
}

TEST(Helpers, TurnBytesAndIdentifiersIntoText) {
    const Bytes bytes{0x00, 0xAB, 0xFF};
    EXPECT_EQ(ZNLHexStringEncoder::encode(bytes), "00abff");
    // 0xAB can't begin a UTF-8 character, so there is no text to return.
    EXPECT_EQ(znl_toString(bytes), std::nullopt);
    EXPECT_EQ(znl_UUIDString(uuid("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_TRUE(znl_isCaseInsensitiveEqualToString("Zürich", "ZÜRICH"));
}

TEST(Helpers, WriteADictionaryOnlyIfItIsJson) {
    EXPECT_EQ(valueOf(znl_toJsonString({{"a", List{1, "b", nullptr}}})), R"({"a":[1,"b",null]})");
    EXPECT_EQ(valueOf(znl_toPrettyJsonString({{"a", 1}})), "{\n  \"a\" : 1\n}");
    // NaN and raw bytes have no JSON form. Here they sit inside a list and an inner dictionary, so
    // the check must go below the top level.
    EXPECT_FALSE(znl_toJsonString({{"a", List{std::nan("")}}}));
    EXPECT_FALSE(znl_toJsonString({{"a", Dictionary{{"b", Bytes{1}}}}}));
}

TEST(Helpers, RemoveNullsFromTheTopLevelOnly) {
    Dictionary dictionary = *json(R"({"a": null, "b": null, "c": {"d": null}, "e": 0})").dictionary();
    removeEntriesWithNSNull(dictionary);
    EXPECT_EQ(Value(dictionary), json(R"({"c": {"d": null}, "e": 0})"));
}

TEST(Helpers, IndexSafely) {
    const std::vector numbers{4, 5};
    EXPECT_EQ(safe(numbers, 1), 5);
    EXPECT_EQ(safe(numbers, numbers.size()), std::nullopt);
    EXPECT_EQ(safe(numbers, -1), std::nullopt);
}

TEST(Helpers, MakeAWhiteImageAtTheScreensScale) {
    Application::setScreenScale(3);
    const Image image = znl_dummyImageWithWidth(4, 2);
    EXPECT_EQ(image.size(), (Image::Size{4, 2}));
    // At scale 3, 4 by 2 points become 12 by 6 pixels, while size() stays in points.
    EXPECT_EQ(std::ranges::count(image.pixels(), Pixel{255, 255, 255, 255}), 12 * 6);
    // Zero and negative sides still give one pixel, not an empty image.
    EXPECT_EQ(znl_dummyImageWithWidth(0, -1).pixels().size(), 1U);
}

TEST(Version, IsTheLibrarysOwn) {
    // The host's version is not a number, so a lookup in the wrong bundle fails the pattern below.
    Application::setBundle({.info = {{"CFBundleShortVersionString", "host"}}});
    EXPECT_THAT(znlVersion(), testing::MatchesRegex(R"([0-9]+\.[0-9]+\.[0-9]+)"));
    EXPECT_EQ(znlBundle().info["CFBundleShortVersionString"], znlVersion());
    // std::stod stops at the second dot, so 1.2.3 would read as 1.2: the constant holds the first
    // two parts.
    EXPECT_EQ(ZenopLibVersionNumber, std::stod(znlVersion()));
    EXPECT_TRUE(ZenopLibVersionString.contains("PROGRAM:ZenopLib"));
}

}  // namespace
}  // namespace zenop
