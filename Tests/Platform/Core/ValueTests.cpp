/*
 * Checks the value types that other code builds on: decimals, encodings, identifiers, dates, URLs,
 * errors, secrets and nested values. Most tests run tables of input and expected output, with
 * refused inputs listed beside accepted ones so that both sides of a limit are pinned. Where a
 * type has a text form, tests read it back or compare the same value reached by different routes.
 * The last tests build values nested many thousand levels deep, which would exhaust the stack if
 * copying, comparing, describing, masking or destroying them recursed once per level.
 */
#include <Platform/Core/Json/Credentials.h>
#include <Platform/Core/Security/Secret.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Url/Url.h>
#include <Tests/Support/TestSupport.h>

namespace {

using namespace platform;
using namespace tests;

TEST(Decimal, ReadsAndWritesPlainText) {
    // Trailing zeros and the sign of zero are dropped, and a number too small to hold becomes 0. A
    // 5 just past the 38th digit is a tie and goes to the even neighbour, 1; another nonzero digit
    // after it breaks the tie upward. Thirty-nine nines do not fit either and round up to 1 with
    // 39 zeros.
    const std::pair<std::string, std::string> cases[] = {
        {"-12.50", "-12.5"},
        {"+.5", "0.5"},
        {"7.", "7"},
        {"-0.00", "0"},
        {"1e3", "1000"},
        {"15E-4", "0.0015"},
        {"1e-99999999999", "0"},
        {"1.00000000000000000000000000000000000005", "1"},
        {"1.000000000000000000000000000000000000050001", "1.0000000000000000000000000000000000001"},
        {std::string(39, '9'), "1" + std::string(39, '0')},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decimal(text).toString(), expected);
    }
    // A number that is too large is refused, unlike one that is too small, which reads as 0 above.
    for (const char* text : {"", "-", ".", "1,5", "1e", " 1", "1e165", "1e99999999999", "NaN"}) {
        EXPECT_FALSE(Decimal::parse(text)) << text;
    }
    // The separator given is the comma, so reading stops at the second one and yields 1.5.
    EXPECT_EQ(Decimal::parsePrefix("1,5,7", ","), decimal("1.5"));
    EXPECT_TRUE(Decimal::parsePrefix("-").isNaN());
    // Takes the short decimal form of the double, not its long binary expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1), decimal("0.1"));
    EXPECT_TRUE(Decimal::fromDouble(1e300).isNaN());
    EXPECT_EQ(Decimal(INT64_MIN).toInteger(), INT64_MIN);
    // The negated minimum is 2^63, one more than the largest 64-bit integer.
    EXPECT_FALSE((-Decimal(INT64_MIN)).toInteger());
    EXPECT_EQ(decimal("-0.1").toDouble(), -0.1);
}

TEST(Decimal, CalculatesExactly) {
    EXPECT_EQ(decimal("0.1") + decimal("0.2"), decimal("0.3"));
    EXPECT_EQ(decimal("0.1") - 1, decimal("-0.9"));
    // The exact sum would need 256 digits; cut to 38, the small term vanishes.
    EXPECT_EQ(decimal("1e127") + decimal("1e-128"), decimal("1e127"));
    EXPECT_EQ(decimal("-1.25") * decimal("0.8"), Decimal(-1));
    // Thirty-seven sixes and a rounded 7 make up the 38 digits.
    EXPECT_EQ((Decimal(-2) / 3).toString(), "-0." + std::string(37, '6') + "7");
    EXPECT_TRUE((Decimal(1) / 0).isNaN());
    EXPECT_TRUE((decimal("1e100") * decimal("1e100")).isNaN());
    EXPECT_LT(decimal("-10"), decimal("-9.99"));
    EXPECT_GT(decimal("1e20"), decimal("0.3"));
    // Both comparisons must be false, so neither may be written as the negation of its opposite.
    EXPECT_FALSE(Decimal::notANumber() <= 1 || Decimal::notANumber() >= 1);
}

TEST(Decimal, ReachesTheTopOfItsRange) {
    // 38 digits and an exponent up to 127 hold every number below 10^165.
    const Decimal tenTo128(10, 127);
    EXPECT_EQ(tenTo128.toString(), "1" + std::string(128, '0'));
    // The same number reached by reading, adding, multiplying and dividing. The results must be
    // equal and hash alike, whichever split between digits and exponent each route produced.
    for (const Decimal& same : {decimal("1e128"), decimal("1.0e128"), decimal("5e127") + decimal("5e127"),
                                decimal("1e127") * 10, decimal("1e129") / 10}) {
        EXPECT_EQ(same, tenTo128) << same.toString();
        EXPECT_EQ(same.hash(), tenTo128.hash());
    }
    EXPECT_EQ(tenTo128 / 10, decimal("1e127"));
    // Here 1.1e128 is 11 x 10^127, so the comparison must go by value and not by the exponent
    // alone.
    EXPECT_GT(decimal("1.1e128"), tenTo128);
    const Decimal greatest = decimal(std::string(38, '9') + "e127");
    EXPECT_EQ(decimal("9.9e164"), Decimal(99, 163));
    // The greatest number plus one unit of its last place is exactly 10^165, the first value out
    // of range.
    EXPECT_TRUE((greatest + decimal("1e127")).isNaN());
    EXPECT_TRUE((tenTo128 * decimal("1e37")).isNaN());
}

TEST(Decimal, TakesADoubleOnlyWhereItReadsBack) {
    // These need an exponent below -128: 1.2345e-125 is 12345 x 10^-129. Rounding would quietly
    // change the number, so the result is not a number instead.
    for (const double number : {1.2345e-125, 1e-129, 5e-324, -2.5e-200}) {
        EXPECT_TRUE(Decimal::fromDouble(number).isNaN()) << number;
    }
    // These just fit: -1.25e-126 is -125 x 10^-128, and 1.7e128 is 17 x 10^127.
    for (const double number : {1e-128, -1.25e-126, 1e-100, 1.7e128, 0.0}) {
        EXPECT_EQ(Decimal::fromDouble(number).toDouble(), number) << number;
    }
}

TEST(Decimal, RoundsInEachDirection) {
    using enum Decimal::Rounding;
    // At two places, 0.125 and 0.135 are ties that go to the even digits 2 and 4, while -0.1251 is
    // past the tie. Even -1e-50 pulls floor down to -0.01, and ceiling gives a plain 0 without a
    // sign.
    const std::tuple<const char*, Decimal::Rounding, const char*> cases[] = {
        {"0.125", halfEven, "0.12"}, {"0.135", halfEven, "0.14"},           {"-0.1251", halfEven, "-0.13"},
        {"9.995", halfEven, "10"},   {"-0.125", halfAwayFromZero, "-0.13"}, {"-1e-50", floor, "-0.01"},
        {"-1e-50", ceiling, "0"},    {"0.129", towardZero, "0.12"},
    };
    for (const auto& [text, rounding, expected] : cases) {
        EXPECT_EQ(decimal(text).rounded(2, rounding).toString(), expected) << text;
    }
}

TEST(Bytes, Base64AndHexMatchTheirStandards) {
    // The last pair encodes to both "+" and "/", which tells the standard alphabet from the URL
    // one.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(encodeBase64(asBytes(plain)), encoded);
        EXPECT_EQ(decodeBase64(encoded), toBytes(plain));
    }
    // Refused for missing padding, too much padding, text after the padding, and a line break in
    // place of the fourth character.
    for (const char* text : {"Zg", "Z===", "Zg==Zg==", "Zm9\n"}) {
        EXPECT_FALSE(decodeBase64(text)) << text;
    }
    // Hex is read in either case and written in lower case.
    EXPECT_EQ(encodeHex(*decodeHex("00ABff")), "00abff");
    EXPECT_FALSE(decodeHex("0g"));
}

TEST(Dictionary, TakesOverOneOfItsOwnEntries) {
    // The long text needs memory of its own, so reading it after its owner was destroyed would be
    // noticeable.
    const Dictionary inner{{"data", "a text too long to be stored in place"}, {"count", 2}};
    const Dictionary envelope{{"data", inner}, {"count", 1}};

    Dictionary assigned = envelope;
    // The source lives inside the target. Its contents must be taken over before the old entries
    // are destroyed.
    assigned = *assigned["data"].dictionary();
    EXPECT_EQ(assigned, inner);

    Dictionary merged = envelope;
    // The merge replaces "data", the very entry it is reading from, and must still go on to
    // "count". Both keys are overwritten, so the result equals the inner dictionary.
    merged.merge(*merged["data"].dictionary());
    EXPECT_EQ(merged, inner);
}

TEST(Uuid, IsReadStrictlyAndMadeAsVersion4) {
    EXPECT_FALSE(Uuid::parse("ab000000-0000-0000-0000+0000000000cd"));
    EXPECT_FALSE(Uuid::parse("ab0000000000000000000000000000cd"));
    // Besides a plain wrong letter and a byte beyond ASCII, these try "/" and ":", the direct
    // neighbours of the digits 0 to 9, which catch a range check that is off by one.
    for (const char* text : {"ab00000g-0000-4000-8000-0000000000cd", "ab000000-0000-4000-8000-0000000000c\xff",
                             "ab000000-0000-4000-8000-0000000000c/", "ab000000-0000-4000-8000-0000000000c:"}) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
    EXPECT_EQ(Uuid::parse("0123ABCD-EF45-4678-89aB-CDEF01234567")->toString(), "0123abcd-ef45-4678-89ab-cdef01234567");
    // Eight digits, a hyphen, four digits and another hyphen come first, so index 14 is the
    // version digit.
    EXPECT_EQ(Uuid::random().toString()[14], '4');
    EXPECT_NE(Uuid::random(), Uuid::random());
}

TEST(Date, ReadsAndWritesBothWireForms) {
    const Date instant = dateSince1970(784'111'777);
    // Fractions of a second are cut off, not rounded up to :38.
    EXPECT_EQ(formatIso8601(instant + 0.9s), "1994-11-06T08:49:37Z");
    EXPECT_EQ(formatHttpDate(instant), "Sun, 06 Nov 1994 08:49:37 GMT");
    // Five and a half hours behind UTC: 03:19:37 + 05:30 = 08:49:37.
    EXPECT_EQ(parseIso8601("1994-11-06T03:19:37-05:30"), instant);
    EXPECT_EQ(parseIso8601("1994-11-06T08:49:37Z"), instant);
    EXPECT_EQ(parseIso8601("1994-11-06T08:49:37+00:00"), instant);
    // Second 60 is accepted as a leap second and becomes the next midnight, here 1 March 1996.
    EXPECT_EQ(parseIso8601("1996-02-29T23:59:60Z"), dateSince1970(825'638'400));
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), instant);
    // A date beyond four-digit years is held at the last second of 9999.
    EXPECT_EQ(formatIso8601(dateSince1970(1e300)), "9999-12-31T23:59:59Z");
    // Among others refused: no zone, a day or hour that does not exist, second 61, a fraction, an
    // offset without its colon, and a small z.
    for (const char* text :
         {"1994-11-06T08:49:37", "1994-02-30T08:49:37Z", "1994-11-06T24:00:00Z", "1994-11-06T08:60:00Z",
          "1994-11-06T08:49:61Z", "1994-13-06T08:49:37Z", "1994-11-06 08:49:37Z", "1994-11-0xT08:49:37Z",
          "1994-11-06T08:49:37.5Z", "1994-11-06", "", "1994-11-06T10:49:37+02", "1994-11-06T10:49:37+0200",
          "1994-11-06T03:19:37-0530", "1994-11-06T10:49:37+02:", "1994-11-06T10:49:37+2:00",
          "1994-11-06T10:49:37+02:00Z", "1994-11-06T08:49:37z"}) {
        EXPECT_FALSE(parseIso8601(text)) << text;
    }
    // The HTTP form also takes a numeric offset, written without a colon, unlike the ISO form
    // above.
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 09:49:37 +0100"), instant);
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 UTC"), instant);
    // The weekday and month must be real names, the day needs two digits, and nothing may follow
    // the zone.
    for (const char* text :
         {"Sun, 06 Nox 1994 08:49:37 GMT", "Sux, 06 Nov 1994 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
          "Sun, 06 Nov 1994 24:49:37 GMT", "Sun, 06 Nov 1994 08:60:37 GMT", "Sun, 06 Nov 1994 08:49:61 GMT",
          "Sun, 06 Nov 1994 08:49:3x GMT", "Sun; 06 Nov 1994 08:49:37 GMT", "Sun, 6 Nov 1994 08:49:37 GMT",
          "Sun, 06 Nov 1994 08:49:37 GMT ", "Sun, 06 Nov 1994 08:49 GMT"}) {
        EXPECT_FALSE(parseHttpDate(text)) << text;
    }
}

// For texts that are expected to parse; those that must be refused go to Url::parse directly.
Url url(std::string_view text) {
    return Url::parse(text).value();
}

TEST(Url, ResolvesReferences) {
    // Base, reference, expected result. In the first row, d is dropped from /b/c/d, ".." then
    // removes c, and g follows /b/. The base's query is not carried over. A segment written %2E is
    // kept as it stands and not treated as a dot.
    const std::array<const char*, 3> cases[] = {
        {"http://a/b/c/d?q", "../g?y#s", "http://a/b/g?y#s"},
        {"http://a/b/c", "/g", "http://a/g"},
        {"http://a:80", "g/h", "http://a:80/g/h"},
        {"http://a/b", "app://x/../y", "app://x/../y"},
        {"http://a/b", "//c/d", "http://c/d"},
        {"http://[::1]:8/", "/g%2B", "http://[::1]:8/g%2B"},
        {"http://a/b", "//[2001:db8::1]/./x/../y?q#f", "http://[2001:db8::1]/y?q#f"},
        {"http://[2001:DB8::1]:8/b", "/./x/%2E/y#f", "http://[2001:DB8::1]:8/x/%2E/y#f"},
        {"http://a/b/c;p?q", "/c/.d/e.?r", "http://a/c/.d/e.?r"},
        {"http://a/b/c/d;p?q", "g;x/h?y#s", "http://a/b/c/g;x/h?y#s"},
        {"http://a/b/./c/d", "g", "http://a/b/c/g"},
        {"http://a/b/c", "g/./h/../i", "http://a/b/g/i"},
        {"http://[::1]:8?q", "g.%2E", "http://[::1]:8/g.%2E"},
    };
    for (const auto& [base, reference, expected] : cases) {
        EXPECT_EQ(textOf(url(reference).resolvedAgainst(url(base))), expected);
    }
    const std::tuple<const char*, std::optional<std::string>, std::optional<std::string_view>,
                     std::optional<std::uint16_t>>
        authorities[] = {
            {"http://u:p@[::1]:80/", "::1", "::1", 80},
            {"http://%41b:/x", "Ab", "%41b", std::nullopt},
            {"file:///etc", "", "", std::nullopt},
            {"//h:8?q", "h", "h", 8},
            {"/x", std::nullopt, std::nullopt, std::nullopt},
            {"mailto:a@b", std::nullopt, std::nullopt, std::nullopt},
        };
    for (const auto& [text, host, encodedHost, port] : authorities) {
        EXPECT_EQ(std::tuple(url(text).host(), url(text).encodedHost(), url(text).port()),
                  std::tuple(host, encodedHost, port))
            << text;
    }
    // The port 99999 exceeds 16 bits; the other texts hold a space, a broken escape or a letter
    // that was not escaped.
    for (const char* text : {"", "a b", "http://a:99999/", "/%zz", "/é"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

TEST(Url, ComposesAndTakesApartWithoutTouchingPlusSigns) {
    // A name may occur twice, and an item without a value differs from one with an empty value:
    // "flag" is written bare, the last item with its "=".
    const std::vector<QueryItem> items{{"a&b", "+1 =#%é"}, {"flag"}, {"a&b", ""}};
    const Url composed = *Url::compose(
        {.scheme = "my-app", .host = "h", .port = 8, .path = "/p q?+", .queryItems = items, .fragment = "f"});
    // The question mark in the path is escaped, or it would start the query. Plus signs stay as
    // they are in both places and are not read back as spaces.
    EXPECT_EQ(composed.toString(), "my-app://h:8/p%20q%3F+?a%26b=+1%20%3D%23%25%C3%A9&flag&a%26b=#f");
    EXPECT_EQ(composed.queryItems(), items);
    EXPECT_EQ(composed.path(), "/p q?+");
    EXPECT_EQ(Url::compose(composed.components()), composed);
    // Removing the last query item removes the question mark as well, while the fragment stays.
    EXPECT_EQ(textOf(composed.withQueryItems({}).withPath("/n")), "my-app://h:8/n#f");

    // Without a host, a path that begins with two slashes would be read back as naming one, so
    // composing is refused. The scheme may not smuggle in a host either.
    EXPECT_FALSE(Url::compose({.path = "//elsewhere/x"}));
    EXPECT_FALSE(Url::compose({.scheme = "http://elsewhere/", .path = "x"}));
    EXPECT_FALSE(Url::compose({.path = "http://elsewhere"})->host());
    // An escaped dot counts as a dot here, while names that merely contain or end in dots do not.
    EXPECT_TRUE(hasDotSegment("a/%2e./b"));
    EXPECT_FALSE(hasDotSegment("a/..b/c."));
}

TEST(Error, KeepsItsClassAndCauseAndLogsNoPayload) {
    // Static, because derived holds the address of base, which must be a constant for constexpr.
    static constexpr ErrorClass base{"Base"};
    static constexpr ErrorClass derived{"Derived", &base};
    const Error cause = Error::described("Inner", 2, "It broke.");
    const Error error = Error(derived, "Outer", 1, {}, cause).with("header", "Bearer token");
    EXPECT_TRUE(error.isKindOf(base));
    EXPECT_FALSE(cause.isKindOf(base));
    EXPECT_EQ(error.cause(), cause);
    // The attached value is logged by its key alone: "+header" appears and the token does not. The
    // cause follows with its own domain, code and message.
    EXPECT_EQ(fmt::format("{}", error),
              R"(Derived Domain=Outer Code=1 +header (caused by Error Domain=Inner Code=2 "It broke."))");
    EXPECT_EQ(textOf(std::optional<Error>()), "(null)");
}

TEST(Secret, WipesWhatItDropsAndCannotBeFormatted) {
    static_assert(!fmt::is_formattable<Secret>::value);
    Secret pin("123456");
    // The view is taken before the cut and keeps looking at the same memory, so it shows that the
    // four dropped bytes were overwritten with zeros and not merely left out of the length.
    const ByteView memory = pin.reveal();
    pin.truncate(2);
    EXPECT_EQ(encodeHex(memory), "313200000000");
    EXPECT_TRUE(pin == Secret("12") && pin != Secret("13") && pin != Secret("123"));
}

// Lists and dictionaries in turn, `depth` levels deep around `innermost`, built without copies.
Value nestedAround(Value innermost, int depth) {
    Value nested = std::move(innermost);
    // Starts at 1, so a depth of 1 returns the innermost value itself. Odd levels add a dictionary
    // and even ones a list; with an even depth such as 100,000 the outermost is a dictionary.
    for (int level = 1; level < depth; ++level) {
        if (level % 2) {
            Dictionary dictionary;
            dictionary.set("b", 1);
            // Set after "b", so the nested value comes last and the closing brackets gather at the
            // end of a description.
            dictionary.set("a", std::move(nested));
            nested = std::move(dictionary);
        } else {
            List list;
            list.emplace_back("a text too long to be stored in place");
            list.push_back(std::move(nested));
            nested = std::move(list);
        }
    }
    return nested;
}

TEST(Value, CopiesAndComparesValuesNestedAsDeepAsTheyAre) {
    constexpr int depth = 100'000;
    const Value original = nestedAround(List{1, "x"}, depth);
    const Value copy = original;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
    EXPECT_TRUE(copy == original);
    // The decimal 1.0 and the integer 1 are equal as values, even at the bottom of the nesting.
    EXPECT_TRUE(nestedAround(List{decimal("1.0"), "x"}, depth) == original);
    // The next four differ from the original only at the bottom or in depth, so a comparison that
    // stopped early would wrongly call them equal.
    EXPECT_FALSE(nestedAround(List{1, "y"}, depth) == original);
    EXPECT_FALSE(nestedAround(List{1}, depth) == original);
    EXPECT_FALSE(nestedAround(Dictionary{{"1", "x"}}, depth) == original);
    EXPECT_FALSE(nestedAround(List{1, "x"}, depth - 1) == original);
}

TEST(Value, DescribesAndMasksValuesNestedAsDeepAsTheyAre) {
    const Value shallow = Dictionary{{"n", Value()},
                                     {"list", List{true, 2, 1.5, "t"}},
                                     {"empty", List{}},
                                     {"accessToken", List{"abc"}},
                                     {"pageToken", "p"}};
    // Entries are described in the order they were set, and a null value reads "nil".
    EXPECT_EQ(shallow.description(), "[n: nil, list: [true, 2, 1.5, t], empty: [], accessToken: [abc], pageToken: p]");
    // A credential field is replaced as a whole, here a list by plain text. The key pageToken ends
    // in the same word but is left alone, so a key is not judged by that ending.
    EXPECT_EQ(maskingCredentialFields(shallow, "***"), (Dictionary{{"n", Value()},
                                                                   {"list", List{true, 2, 1.5, "t"}},
                                                                   {"empty", List{}},
                                                                   {"accessToken", "***"},
                                                                   {"pageToken", "p"}}));
    EXPECT_EQ(maskingCredentialFields(List{1, Dictionary{{"pin", 1}}}, "*"), (List{1, Dictionary{{"pin", "*"}}}));
    // A bare text has no key to judge it by and comes back unchanged.
    EXPECT_EQ(maskingCredentialFields("text", "*"), Value("text"));

    constexpr int depth = 100'000;
    const Value deep = nestedAround(Dictionary{{"userPin", "1234"}, {"x", 1}}, depth);
    const std::string text = deep.description();
    EXPECT_TRUE(text.starts_with("[b: 1, a: [a text too long to be stored in place, [b: 1, a: ")) << text.substr(0, 80);
    // One bracket closes the innermost dictionary, and each of the depth - 1 levels around it adds
    // another.
    EXPECT_TRUE(text.ends_with("[userPin: 1234, x: 1]" + std::string(depth - 1, ']')));
    // Masking must reach the bottom, replace userPin there and leave its neighbour x and the whole
    // structure as they were.
    EXPECT_EQ(maskingCredentialFields(deep, "***"), nestedAround(Dictionary{{"userPin", "***"}, {"x", 1}}, depth));

    // Lists alone, deeper still, and walked to their end.
    const auto listsAround = [](Value innermost) {
        // Wraps the value 999,999 times, moving it each time, since a copy per level would make
        // the work grow with the square of the depth.
        for (int level = 1; level < 1'000'000; ++level) {
            List list;
            list.push_back(std::move(innermost));
            innermost = std::move(list);
        }
        return innermost;
    };
    EXPECT_TRUE(holdsCredentialFields(deep));
    // No key here names a credential, so the answer is known only after walking down to the last
    // level.
    EXPECT_FALSE(holdsCredentialFields(listsAround(Dictionary{{"user", "1"}})));
}

}  // namespace
