#include <Platform/Core/Json/Coding.h>

#include <algorithm>
#include <numeric>

#include <boost/container/small_vector.hpp>
#include <fmt/format.h>

#include <Platform/Core/Text/Unicode.h>

namespace platform {

struct Fields::Member {
    std::string_view key;
    JsonReader value;
};

namespace {

/// A key that occurs more than once counts with its last value, as in a `Dictionary`, whichever field asks first.
void keepLastOfEachKey(auto& members) {
    boost::container::small_vector<std::uint32_t, 64> order(members.size());
    std::iota(order.begin(), order.end(), 0u);
    std::ranges::stable_sort(order, {}, [&](std::uint32_t index) { return members[index].key; });
    boost::container::small_vector<bool, 64> isReplaced(members.size());
    bool anyReplaced = false;
    for (std::size_t place = 1; place < order.size(); ++place) {
        if (members[order[place - 1]].key != members[order[place]].key) continue;
        isReplaced[order[place - 1]] = true;
        anyReplaced = true;
    }
    if (!anyReplaced) return;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (!isReplaced[index]) members[kept++] = members[index];
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
}

}  // namespace

void Fields::type(std::string_view name) {
    if (typeName_.empty()) typeName_ = name;
}

void Fields::fail(Error error) {
    if (!failure_) failure_ = error;
}

Result<> Fields::decode(const JsonReader& json, Describer describer, void* model) {
    boost::container::small_vector<Member, 64> members;
    auto listed = json.forEachMember([&](std::string_view key, const JsonReader& value) {
        members.push_back({key, value});
        return Result<>();
    });
    if (!listed) return listed;
    keepLastOfEachKey(members);

    Fields fields(Mode::decoding);
    fields.members_ = {members.data(), members.size()};
    describer(fields, model);
    if (fields.failure_) return Failure(*fields.failure_);
    return {};
}

const JsonReader* Fields::find(Key key, Rule rule) {
    if (failure_) return nullptr;

    // Keys mostly come in the order of the fields, so the search goes on from the last one found.
    const Member* found = nullptr;
    for (std::size_t tried = 0; tried < members_.size() && !found; ++tried) {
        if (nextMember_ == members_.size()) nextMember_ = 0;
        if (const Member& member = members_[nextMember_++]; member.key == key.key) found = &member;
    }
    if (found && !found->value.isNull()) return &found->value;

    if (rule == Rule::required) {
        const auto failure = found ? DecodingFailure::valueNotFound : DecodingFailure::keyNotFound;
        const auto description = fmt::format("The required \"{}\" is {}.", key.key, found ? "null" : "missing");
        fail(atCodingPath(key.key, decodingError(failure, description)));
    }
    return nullptr;
}

void Fields::check(Key key, const Result<>& read) {
    if (!read) fail(atCodingPath(key.key, read.error()));
}

Result<> Fields::readList(const JsonReader& json, void* list, Result<> (*append)(const JsonReader&, void*)) {
    return json.forEachElement([=](const JsonReader& element) { return append(element, list); });
}

Result<std::int64_t> Fields::readCase(const JsonReader& json, const WireNames& names) {
    const auto name = json.text();
    if (!name) return Failure(name.error());
    return names.rawValue(*name);
}

// `describe` takes its model as changeable for the sake of decoding. The other walks only read it.

Value Fields::encode(Describer describer, const void* model) {
    Fields fields(Mode::encoding);
    describer(fields, const_cast<void*>(model));
    return std::move(fields.written_);
}

void Fields::write(Key key, Value value, Rule rule) {
    if (!value.isNull() || rule != Rule::leftOutWhenAbsent) written_.set(key.key, std::move(value));
}

std::string Fields::print(Describer describer, const void* model) {
    Fields fields(Mode::printing);
    describer(fields, const_cast<void*>(model));
    return fmt::format("<<<{}: {}>\n{}>>", fields.typeName_, model, fields.printed_);
}

void Fields::printLine(Key key, std::string_view text) {
    const bool isNested = text.find("<<<") != std::string_view::npos;
    printed_ += fmt::format("{}  {}: {}", printed_.empty() ? "" : " \n", key.label,
                            isNested ? replaceAll(text, "  ", "    ") : text);
}

std::string_view Fields::nameOf(Describer describer, const void* model) {
    Fields fields(Mode::encoding);
    describer(fields, const_cast<void*>(model));
    return fields.typeName_;
}

Result<bool> Codec<bool>::read(const JsonReader& json) {
    return json.flag();
}

Value Codec<bool>::write(const bool& value) {
    return value;
}

Result<double> Codec<double>::read(const JsonReader& json) {
    return json.real();
}

Value Codec<double>::write(const double& value) {
    return value;
}

Result<std::string> Codec<std::string>::read(const JsonReader& json) {
    const auto text = json.text();
    if (!text) return Failure(text.error());
    return std::string(*text);
}

Value Codec<std::string>::write(const std::string& value) {
    return value;
}

Result<Decimal> Codec<Decimal>::read(const JsonReader& json) {
    if (const auto number = json.real(); !number) return Failure(number.error());
    const Decimal decimal = *json.value().decimal();
    if (decimal.isNaN()) return Failure(decodingError(DecodingFailure::dataCorrupted, "The number is out of range."));
    return decimal;
}

Value Codec<Decimal>::write(const Decimal& value) {
    return value;
}

Result<Uuid> Codec<Uuid>::read(const JsonReader& json) {
    return readParsed<Uuid>(json, Uuid::parse, "a UUID");
}

Value Codec<Uuid>::write(const Uuid& value) {
    return value.toString();
}

Result<Date> Codec<Date>::read(const JsonReader& json) {
    return readParsed<Date>(json, parseIso8601, "an ISO 8601 date");
}

Value Codec<Date>::write(const Date& value) {
    return formatIso8601(value);
}

Result<Bytes> Codec<Bytes>::read(const JsonReader& json) {
    return readParsed<Bytes>(json, decodeBase64, "Base64");
}

Value Codec<Bytes>::write(const Bytes& value) {
    return value;
}

Result<Value> Codec<Value>::read(const JsonReader& json) {
    return json.value();
}

Value Codec<Value>::write(const Value& value) {
    return value;
}

Result<Dictionary> Codec<Dictionary>::read(const JsonReader& json) {
    const Value value = json.value();
    if (const Dictionary* dictionary = value.dictionary()) return *dictionary;
    return Failure(decodingError(DecodingFailure::typeMismatch, "Expected an object."));
}

Value Codec<Dictionary>::write(const Dictionary& value) {
    return value;
}

}  // namespace platform
