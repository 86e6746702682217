/*
 * Checks the JSON layer from both ends: typed models that are decoded, encoded and printed from
 * one field description, and the plain parser and writer beneath them. Each model has a describe
 * overload that lists its fields in order, and each enumeration a wireNames overload that gives
 * its names. That field order decides the order of output and which failure is reported first. The
 * Coding tests work through these small models, while most of the Json tests handle untyped values
 * and look at exact text, depth and number limits.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/TestSupport.h>

namespace {

using namespace platform;
using namespace tests;

// The case none has no wire name. Inside a model it is written as null or left out, depending on
// how the field is declared, while on its own it is the number 0.
enum class Colour { none, red, green };

// The parameter only selects the overload for the enumeration. The table is built on the first
// call and lives until the program ends, so the returned reference stays valid.
const WireNames& wireNames(Colour) {
    static const WireNames names("Colour", {{Colour::red, "RED"}, {Colour::green, "GREEN"}});
    return names;
}

// Its names are its raw values, and its first case is not an empty one.
enum class Size { small, large };

const WireNames& wireNames(Size) {
    static const WireNames names("Size", {{Size::small, "SMALL"}, {Size::large, "LARGE"}}, WireNames::RawValues::names);
    return names;
}

// Reads a whole number of cents and shifts it by two decimal places: 1250 becomes 12.50, and
// writing multiplies by 100 to give 1250 again. A value that isn't an integer passes its own error
// on.
constexpr Conversion<Decimal> asCents{
    [](const JsonReader& json) -> Result<Decimal> {
        const auto cents = json.integer();
        if (!cents) return Failure(cents.error());
        return Decimal(*cents, -2);
    },
    [](const Decimal& amount) { return Value(amount * 100); },
};

struct Line {
    std::int32_t count = 0;
    std::optional<Decimal> price;
};

// The two names for the price serve different outputs: price_cents is the JSON key and price the
// label in debug text. An empty optional field is still written, as null.
void describe(Fields& fields, Line& line) {
    fields.type("Line");
    fields.required("count", line.count);
    fields.optional({"price_cents", "price"}, line.price, asCents);
}

// An aggregate with a base, so its initializers start with a braced Line, as in {{.count = 1},
// true}.
struct Basket : Line {
    bool paid = true;
    Colour colour = Colour::none;
    Colour trim = Colour::none;
    std::optional<Uuid> id;
    std::optional<Date> created;
    std::optional<std::vector<Line>> lines;
    std::optional<std::map<std::string, std::string>> notes;
};

// The type is named before the base is described, because the base's description names itself
// Line; the tests expect Basket to be the name that stays.
void describe(Fields& fields, Basket& basket) {
    fields.type("Basket");
    describe(fields, static_cast<Line&>(basket));
    // A defaulted field keeps its initial value when the key is missing or null and is always
    // written: paid comes out as true, colour as null. The ifPresent fields below are left out of
    // the output when empty, which is why trim and colour differ for the same none.
    fields.defaulted("paid", basket.paid);
    fields.defaulted("colour", basket.colour);
    fields.ifPresent("trim", basket.trim);
    fields.ifPresent("id", basket.id);
    fields.ifPresent("created", basket.created);
    fields.ifPresent("lines", basket.lines);
    fields.ifPresent("notes", basket.notes);
}

TEST(Coding, OneDescriptionDecodesAndEncodes) {
    // The keys stand in reverse to show that output follows the description instead. On the way
    // 2.0 becomes 2, 13:30 at +01:00 becomes 12:30Z, the UUID turns to lower case and the unknown
    // key is dropped.
    const auto basket = valueOf(decode<Basket>(R"({"notes": {"a": "b"}, "unknown": [1], "lines": [{"count": 2.0}],
        "created": "2026-03-01T13:30:00+01:00", "id": "AB000000-0000-0000-0000-0000000000CD", "trim": "GREEN",
        "colour": "RED", "paid": false, "price_cents": 1250, "count": 1})"));
    EXPECT_EQ(basket.price, decimal("12.5"));
    EXPECT_EQ(encode(basket), R"({"count":1,"price_cents":1250,"paid":false,"colour":"RED","trim":"GREEN",)"
                              R"("id":"ab000000-0000-0000-0000-0000000000cd","created":"2026-03-01T12:30:00Z",)"
                              R"("lines":[{"count":2,"price_cents":null}],"notes":{"a":"b"}})");
    EXPECT_EQ(encode(valueOf(decode<Basket>(R"({"count": 1, "paid": null, "id": null})"))),
              R"({"count":1,"price_cents":null,"paid":true,"colour":null})");
    EXPECT_EQ(modelName<Basket>(), "Basket");
}

TEST(Coding, PrintsNestedModelsOneLevelDeeper) {
    // Addresses differ from run to run, hence the pattern. The nested Line is indented by four
    // blanks instead of two, and the two blanks inside the note's text are expected to become four
    // as well. The ".*" covers whatever is printed between colour and lines.
    const Basket basket{{.count = 1}, true, Colour::red, {}, {}, {}, {{{.count = 2}}}, {{{"k", "two  blanks"}}}};
    EXPECT_THAT(
        debugDescription(basket),
        testing::MatchesRegex("<<<Basket: 0x[0-9a-f]+>\n  count: 1 \n  price: nil \n  paid: true \n  colour: RED \n"
                              ".*  lines: \\[<<<Line: 0x[0-9a-f]+>\n    count: 2 \n    price: nil>>\\] \n"
                              "  notes: \\[k: two    blanks\\]>>"));
    EXPECT_EQ(textOf(Colour::green) + " " + textOf(Colour::none), "GREEN (null)");
}

TEST(Coding, ReportsTheFirstFailureInFieldOrder) {
    using enum DecodingFailure;
    // Several texts hold two faults. In the first, paid has the wrong type, but count is described
    // earlier and is missing, so count is reported; further down, paid wins over id although id
    // comes first in the text. 3000000000 is an integer but exceeds the 32-bit count. The last two
    // are well-formed JSON, refused for 100,000 levels of nesting and for more than 64 MiB of
    // text.
    const std::tuple<std::string, DecodingFailure, std::string> cases[] = {
        {R"({"paid": 1})", keyNotFound, "count"},
        {R"({"count": null})", valueNotFound, "count"},
        {R"({"count": "1"})", typeMismatch, "count"},
        {R"({"count": 3.5})", dataCorrupted, "count"},
        {R"({"count": 3000000000})", dataCorrupted, "count"},
        {R"({"id": "x", "paid": "true", "count": 1})", typeMismatch, "paid"},
        {R"({"count": 1, "id": "x"})", dataCorrupted, "id"},
        {R"({"count": 1, "created": "2026-03-01T12:30:00.5Z"})", dataCorrupted, "created"},
        {R"({"count": 1, "lines": [{"count": 1}, {}]})", keyNotFound, "lines[1].count"},
        {R"({"count": 1, "notes": {"a": null}})", valueNotFound, "notes.a"},
        {"[]", typeMismatch, ""},
        {"", dataCorrupted, ""},
        {R"({"count": 1} x)", dataCorrupted, ""},
        {"{\"count\": 1, \"x\": \"\xFF\"}", dataCorrupted, ""},
        {std::string(100'000, '[') + std::string(100'000, ']'), dataCorrupted, ""},
        {R"({"count": 1})" + std::string(64 << 20, ' '), dataCorrupted, ""},
    };
    for (const auto& [text, failure, path] : cases) {
        // Cut to 80 characters, since the longest cases would flood the output.
        SCOPED_TRACE(text.substr(0, 80));
        const Error error = errorOf(decode<Basket>(text));
        EXPECT_EQ(error.domain(), decodingErrorDomain);
        EXPECT_EQ(error.code(), static_cast<int>(failure));
        // Failures of the text as a whole have no field to point at; a missing path is read as
        // empty to match the table.
        EXPECT_EQ(error.userInfo()[codingPathKey].text().value_or(""), path);
    }
    // Names are matched by exact case, so "red" is not RED, and the error comes from the
    // enumeration's own domain.
    EXPECT_EQ(errorOf(decode<Basket>(R"({"count": 1, "colour": "red"})")),
              Error::described("EnumDecodingErrorDomain", 0, "Unsupported case: red for Colour"));
}

TEST(Coding, AnEnumerationOnItsOwnIsItsRawValue) {
    EXPECT_EQ(encode(Colour::green), "2");
    EXPECT_EQ(encode(Colour::none), "0");
    EXPECT_EQ(encodeValue(Colour::red), Value(1));
    EXPECT_EQ(valueOf(decode<Colour>("1")), Colour::red);
    EXPECT_EQ(valueOf(decode<Colour>("0")), Colour::none);
    EXPECT_EQ(valueOf(decodeValue<Colour>(Value(2))), Colour::green);
    // Refused are a name, numbers outside 0 to 2, a fraction and null, even though none exists as
    // an empty case.
    for (const std::string_view text : {R"("RED")", "3", "-1", "1.5", "null"}) {
        EXPECT_FALSE(decode<Colour>(text)) << text;
    }
    EXPECT_EQ(encode(Size::large), R"("LARGE")");
    EXPECT_EQ(valueOf(decode<Size>(R"("SMALL")")), Size::small);
    EXPECT_FALSE(decode<Size>("0"));

    // Inside a model, and in its debug text, it stays its name.
    EXPECT_EQ(encode(Basket{{.count = 1}, true, Colour::green}),
              R"({"count":1,"price_cents":null,"paid":true,"colour":"GREEN"})");
    EXPECT_EQ(debugDescription(Colour::green) + " " + debugDescription(Colour::none), "GREEN nil");
}

TEST(Coding, NoNameGivesTheEmptyCaseAndNeverTheFirstOne) {
    EXPECT_EQ(valueOf(fromString<Colour>(std::optional<std::string_view>())), Colour::none);
    EXPECT_EQ(valueOf(fromString<Size>(std::optional<std::string_view>("LARGE"))), Size::large);
    // Every case of Size has a name, so a missing name has to fail; falling back to small, whose
    // value is 0, would invent data.
    EXPECT_EQ(errorOf(fromString<Size>(std::optional<std::string>())),
              Error::described("EnumDecodingErrorDomain", 0, "Unsupported case: nil for Size"));
}

TEST(Coding, TakesTheLastOfRepeatedKeysAsADictionaryDoes) {
    // Also among keys that look alike, and in an object of many members.
    std::string many = R"({"count": 1, "paid": false)";
    // Puts 80 more members between the two counts, so the repeated key must also be found in a
    // large object.
    for (int index = 0; index < 80; ++index) {
        many += fmt::format(R"(, "k{}": {})", index, index);
    }
    many += R"(, "count": 3})";
    for (const std::string_view text :
         {std::string_view(R"({"count": 1, "paid": false, "count": 2, "count": 3})"),
          std::string_view(R"({"paid": false, "count": 1, "colour": "RED", "count": 3})"),
          std::string_view(R"({"cxuyt": 0, "count": 1, "paid": false, "cauzt": 5, "count": 3})"),
          std::string_view(R"({"count": 3, "paid": false, "pbid": true})"), std::string_view(many)}) {
        EXPECT_EQ(valueOf(decode<Basket>(text)).count, 3) << text;
        // Takes the second route, through a parsed Value, which must agree with decoding straight
        // from text.
        EXPECT_EQ(valueOf(decodeValue<Basket>(valueOf(parseJson(text)))).count, 3) << text;
        EXPECT_FALSE(valueOf(decode<Basket>(text)).paid);
    }
}

TEST(Coding, IgnoresKeysOneByteOffTheFieldsOwn) {
    const std::string plain = encode(valueOf(decode<Basket>(R"({"count": 1})")));
    const std::pair<std::string_view, std::string_view> fields[] = {{"id", R"("0f2c5b1e-7a3d-4e8b-9c61-2d4f8a9b0c3e")"},
                                                                    {"paid", "false"},
                                                                    {"count", "2"},
                                                                    {"colour", R"("RED")"},
                                                                    {"created", R"("2024-03-01T09:15:00Z")"},
                                                                    {"price_cents", "250"},
                                                                    {"lines", R"([{"count": 2}])"}};
    for (const auto& [key, value] : fields) {
        for (std::size_t place = 0; place < key.size(); ++place) {
            std::string other(key);
            // Flipping the lowest bit gives a neighbouring character: "count" becomes "bount" at
            // place 0. None of the results is a quote or backslash, so the text stays valid JSON.
            other[place] = static_cast<char>(other[place] ^ 1);
            // The altered key is tried after and before the real count. Each value differs from
            // what a bare count yields, so a wrong match would change the encoded text.
            for (const auto& text : {fmt::format(R"({{"count": 1, "{}": {}}})", other, value),
                                     fmt::format(R"({{"{}": {}, "count": 1}})", other, value)}) {
                EXPECT_EQ(encode(valueOf(decode<Basket>(text))), plain) << text;
            }
        }
    }
}

TEST(Json, PassesOverAByteOrderMark) {
    EXPECT_EQ(valueOf(decode<Line>("\uFEFF{\"count\": 7}")).count, 7);
    // A byte order mark alone leaves no value to parse, so it is an error.
    EXPECT_FALSE(parseJson("\uFEFF"));
}

TEST(Json, WritesExactDigitsAndAlwaysValidText) {
    // A NaN has no JSON form and becomes null, the control character is escaped, the invalid byte
    // 0xFF turns into U+FFFD, and bytes are written as Base64.
    EXPECT_EQ(writeJson(List{decimal("12345678901234567890.12"), 0.1, std::nan(""), "a/\"\n\x01\xFF", Bytes{1, 2}}),
              "[12345678901234567890.12,0.1,null,\"a/\\\"\\n\\u0001\uFFFD\",\"AQI=\"]");
    EXPECT_EQ(writeJson(json(R"({"b": [1, {}], "a": 0, "a": "/"})"),
                        {.pretty = true, .sortedKeys = true, .escapedSlashes = true}),
              "{\n  \"a\" : \"\\/\",\n  \"b\" : [\n    1,\n    {}\n  ]\n}");
    // Equality goes by numeric value and ignores the order of members: 2.50 equals 2.5 and 1.0
    // equals 1. A number never equals a boolean, as the next check shows.
    EXPECT_EQ(json(R"({"a": 1, "b": 2.5})"), Value(Dictionary{{"b", decimal("2.50")}, {"a", 1.0}}));
    EXPECT_NE(json("1"), json("true"));
}

TEST(Json, WritesValuesNestedAsDeepAsTheyAre) {
    constexpr int depth = 100'000;
    // Built without copies, which would take as deep a stack as the writer once did.
    Value nested = List{};
    // Wraps the value from the inside out: odd levels put it in an object, even levels in a list.
    // After two levels it reads [1,{"a":[],"b":1}].
    for (int level = 1; level < depth; ++level) {
        if (level % 2) {
            std::vector<Dictionary::Entry> entries;
            entries.emplace_back("a", std::move(nested));
            entries.emplace_back("b", 1);
            nested = Dictionary(std::move(entries));
        } else {
            List list;
            list.emplace_back(1);
            list.push_back(std::move(nested));
            nested = std::move(list);
        }
    }
    std::string opening, closing;
    for (int level = 1; level < depth; ++level) {
        // Opening pieces are spelled backwards because the innermost comes first; one reversal of
        // the whole string then puts both pieces and characters right. After two levels, :"a"{,1[
        // turns into [1,{"a": as needed. Closing pieces already run from the inside out.
        opening += level % 2 ? R"(:"a"{)" : ",1[";
        closing += level % 2 ? R"(,"b":1})" : "]";
    }
    std::ranges::reverse(opening);
    EXPECT_EQ(writeJson(nested), opening + "[]" + closing);
}

TEST(Json, WritesANegativeZeroSoThatItReadsBack) {
    EXPECT_EQ(writeJson(List{-0.0, 0.0, -1.5}), "[-0.0,0,-1.5]");
    const Value zero = valueOf(parseJson(writeJson(-0.0)));
    // The fraction in "-0.0" makes it read back as a real number; an integer zero could not carry
    // the sign.
    ASSERT_TRUE(zero.real());
    EXPECT_TRUE(std::signbit(*zero.real()));
}

TEST(Json, WritesWholeNumbersBeyond64BitsSoThatTheyReadBack) {
    // The first number is the lowest 64-bit integer and stays plain. The second is one above the
    // highest and gains an exponent, even e0. Trailing zeros move into the exponent, so seven of
    // them give e7, while a number with a fraction is written out in full.
    for (const auto& [number, text] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"-9223372036854775808", "-9223372036854775808"},
             {"9223372036854775808", "9223372036854775808e0"},
             {"-123456789012345640000000", "-12345678901234564e7"},
             {"1e40", "1e40"},
             {"123456789012345678901.5", "123456789012345678901.5"},
         }) {
        const std::string written = writeJson(decimal(number));
        EXPECT_EQ(written, text);
        EXPECT_TRUE(parseJson(written)) << written;
    }
    // A whole number within 64 bits is read exactly, and a greater one through a double, which holds these digits.
    EXPECT_EQ(valueOf(parseJson("-9223372036854775808")).decimal(), decimal("-9223372036854775808"));
    EXPECT_EQ(valueOf(parseJson("-12345678901234564e7")).decimal(), decimal("-123456789012345640000000"));
}

}  // namespace
