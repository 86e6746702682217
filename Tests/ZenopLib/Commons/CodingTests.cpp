/*
 * Pins down how JSON becomes values and goes back to text for error responses, a sample type with
 * calendar dates and money, and JSON nodes with their type enum. Several tests decode a text,
 * encode the result and compare the whole string, so key order, number format and left-out keys
 * all count. Failures are told apart by error domain, code or message.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Text/Unicode.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Coding/Coding.h>
#include <ZenopLib/Commons/Coding/ZNLErrorResponse.h>
#include <ZenopLib/Commons/Coding/ZNLJsonNode.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {
namespace {

using namespace tests;

struct Voucher {
    std::optional<DateComponents> from;
    std::optional<DateComponents> until;
    std::optional<Decimal> worth;
};

// The two kinds of optional field differ when encoded without a value: "from" is written as null,
// while "until" and "worth" are left out.
void describe(Fields& fields, Voucher& voucher) {
    fields.type("Voucher");
    fields.optional("from", voucher.from, asCalendarDate);
    fields.ifPresent("until", voucher.until, asCalendarDate);
    fields.ifPresent("worth", voucher.worth, asMoney);
}

TEST(DataInitializable, AbsentBytesAreNotEmptyBytes) {
    // An empty optional and a null pointer both mean that there is no data, which has its own
    // error, distinct from the decoding error for zero bytes below.
    for (const auto& absent : {fromData<ZNLErrorResponse>(std::nullopt), fromData<ZNLErrorResponse>(nullptr)}) {
        const Error error = errorOf(absent);
        EXPECT_TRUE(isZNLErrorWithCode(error, 5));
        EXPECT_EQ(error.localizedDescription(), "Unable to instantiate ZNLErrorResponse with nil data");
        EXPECT_EQ(zenopErrorKey(error), std::nullopt);
    }
    const Bytes empty;
    EXPECT_EQ(errorOf(fromData<ZNLErrorResponse>(&empty)).domain(), decodingErrorDomain);
    EXPECT_EQ(errorOf(fromData<ZNLErrorResponse>(std::optional(empty))).domain(), decodingErrorDomain);
}

TEST(ErrorResponse, TakesAnEmptyKeyAndWritesOnlyWhatIsPresent) {
    const auto response =
        valueOf(fromData<ZNLErrorResponse>(toBytes(R"({"title": "T", "message": "M", "messageKey": ""})")));
    // The keys come out in an order of the type's own, here the reverse of the input's.
    EXPECT_EQ(encode(response), R"({"messageKey":"","message":"M","title":"T"})");
}

TEST(CalendarDateField, AnUnreadableTextIsAbsentButAnotherKindFails) {
    // Dates lose their leading zeros on the way back, and 0.135 is rounded to two decimals.
    // Rounding the half up or to the even digit would both give 0.14, so this value doesn't settle
    // which applies.
    const auto voucher = valueOf(decode<Voucher>(R"({"from": "2024-03-05", "until": "2024-12-01", "worth": 0.135})"));
    EXPECT_EQ(encode(voucher), R"({"from":"2024-3-5","until":"2024-12-1","worth":0.14})");
    EXPECT_THAT(debugDescription(voucher), testing::HasSubstr("  from: 2024-3-5 \n"));

    // Neither a word nor a date with a time of day is a calendar date. Both fields end up empty
    // without failing the decoding, whereas the number further down fails it.
    const auto unreadable = valueOf(decode<Voucher>(R"({"from": "soon", "until": "2024-03-05T10:15:00Z"})"));
    EXPECT_EQ(unreadable.from, std::nullopt);
    EXPECT_EQ(encode(unreadable), R"({"from":null})");

    EXPECT_FALSE(decode<Voucher>(R"({"until": 20240305})"));
}

TEST(JsonNode, WritesEveryKeyAndReadsEachOnItsOwn) {
    const std::string blank =
        R"({"array":false,"bigDecimal":false,"bigInteger":false,"binary":false,"boolean":false,"containerNode":false,)"
        R"("double":false,"empty":false,"float":false,"floatingPointNumber":false,"int":false,"integralNumber":false,)"
        R"("long":false,"missingNode":false,"nodeType":null,"null":false,"number":false,"object":false,"pojo":false,)"
        R"("short":false,"textual":false,"valueNode":false})";
    EXPECT_EQ(encode(valueOf(decode<ZNLJsonNode>("{}"))), blank);

    const Value keys = json(blank);
    // Each round sets one key to true and expects the blank text with just that key changed, so a
    // key wired to the wrong field shows up. The null "nodeType" isn't a flag and is skipped.
    for (const auto& [key, value] : *keys.dictionary()) {
        if (value.isNull()) continue;
        const std::string set = '"' + key + "\":true";
        EXPECT_EQ(encode(valueOf(decode<ZNLJsonNode>('{' + set + '}'))),
                  replaceAll(blank, '"' + key + "\":false", set));
    }
    EXPECT_FALSE(decode<ZNLJsonNode>(R"({"array": "true"})"));
}

TEST(JsonNode, KnowsNineTypesInUpperCase) {
    // The raw values follow the order of the list, from ARRAY as 1 to STRING as 9, so reordering
    // the enum breaks this test.
    int rawValue = 1;
    for (const char* name : {"ARRAY", "BINARY", "BOOLEAN", "MISSING", "NULL", "NUMBER", "OBJECT", "POJO", "STRING"}) {
        const auto node = valueOf(decodeValue<ZNLJsonNode>(Dictionary{{"nodeType", name}}));
        EXPECT_EQ(std::to_underlying(node.nodeType), rawValue++);
    }
    // Names are matched by case: "Array" is an error, not another spelling of ARRAY.
    const Error error = errorOf(decode<ZNLJsonNode>(R"({"nodeType": "Array"})"));
    EXPECT_EQ(error.domain(), "EnumDecodingErrorDomain");
    EXPECT_EQ(error.localizedDescription(), "Unsupported case: Array for ZNLJsonNodeType");
}

TEST(JsonNode, NoTypeIsNoTextAndTheRawValueZero) {
    using Type = ZNLJsonNodeType;
    EXPECT_EQ(valueOf(fromString<Type>(toString(Type::none))), Type::none);
    EXPECT_EQ(valueOf(fromString<Type>(toString(Type::pojo))), Type::pojo);
    EXPECT_FALSE(fromString<Type>(""));
    // Having no type and having the type of a JSON null are different values, and their
    // descriptions keep them apart.
    EXPECT_EQ(debugDescription(Type::none), "nil");
    EXPECT_EQ(debugDescription(Type::null), "NULL");
    EXPECT_EQ(fromRawValue<Type>(0), Type::none);
    // One past STRING, the last type, gives an empty optional and doesn't fall back to none.
    EXPECT_EQ(fromRawValue<Type>(10), std::nullopt);
}

}  // namespace
}  // namespace zenop
