#include <Platform/Core/Json/Coding.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include <boost/container/small_vector.hpp>
#include <fmt/format.h>

#include <Platform/Core/Text/Unicode.h>

namespace platform {

namespace {

/// Whether two keys are the same, in a few word-sized reads rather than a call of the library's comparison: keys are
/// short, and each field compares at least one.
[[gnu::always_inline]] inline bool sameKey(std::string_view left, std::string_view right) {
    const std::size_t size = left.size();
    if (size != right.size()) return false;
    const auto word = [](const char* place, auto width) {
        decltype(width) value;
        std::memcpy(&value, place, sizeof(value));
        return value;
    };
    if (size >= sizeof(std::uint64_t)) {
        // Whole words, and then the last word, which may overlap the one before it.
        for (std::size_t offset = 0; offset + sizeof(std::uint64_t) < size; offset += sizeof(std::uint64_t)) {
            if (word(left.data() + offset, std::uint64_t()) != word(right.data() + offset, std::uint64_t())) {
                return false;
            }
        }
        const std::size_t last = size - sizeof(std::uint64_t);
        return word(left.data() + last, std::uint64_t()) == word(right.data() + last, std::uint64_t());
    }
    if (size >= sizeof(std::uint32_t)) {
        const std::size_t last = size - sizeof(std::uint32_t);
        return word(left.data(), std::uint32_t()) == word(right.data(), std::uint32_t()) &&
               word(left.data() + last, std::uint32_t()) == word(right.data() + last, std::uint32_t());
    }
    for (std::size_t index = 0; index < size; ++index) {
        if (left[index] != right[index]) return false;
    }
    return true;
}

/// Marks each member that a later one with the same key replaces, and tells whether there was any. Big objects are
/// sorted, which bounds the work whatever their keys; small ones, nearly every object of an answer, go through a
/// table, since sorting their keys cost as much as parsing the text.
template <class Members, class Marks>
bool markReplaced(const Members& members, Marks& isReplaced) {
    bool anyReplaced = false;
    constexpr std::size_t largestHashed = 64;
    if (members.size() > largestHashed) {
        boost::container::small_vector<std::uint32_t, 64> order(members.size());
        for (std::size_t index = 0; index < order.size(); ++index) {
            order[index] = static_cast<std::uint32_t>(index);
        }
        std::ranges::stable_sort(order, {}, [&](std::uint32_t index) { return members[index].key; });
        for (std::size_t place = 1; place < order.size(); ++place) {
            if (members[order[place - 1]].key != members[order[place]].key) continue;
            isReplaced[order[place - 1]] = true;
            anyReplaced = true;
        }
        return anyReplaced;
    }
    constexpr std::size_t slotCount = 2 * largestHashed;
    // Each slot holds the place of a member plus one; zero is free.
    std::array<std::uint8_t, slotCount> slots{};
    for (std::size_t index = 0; index < members.size(); ++index) {
        const std::string_view key = members[index].key;
        // Length and three characters tell most keys apart; the rest is probing.
        const std::size_t hash = key.empty() ? 0
                                             : key.size() * 0x9E37u ^ static_cast<unsigned char>(key.front()) * 0x45u ^
                                                   static_cast<unsigned char>(key[key.size() / 2]) * 0x3Bu ^
                                                   static_cast<unsigned char>(key.back());
        for (std::size_t slot = hash % slotCount;; slot = (slot + 1) % slotCount) {
            if (slots[slot] == 0) {
                slots[slot] = static_cast<std::uint8_t>(index + 1);
                break;
            }
            if (sameKey(members[slots[slot] - 1].key, key)) {
                isReplaced[slots[slot] - 1] = true;
                anyReplaced = true;
                slots[slot] = static_cast<std::uint8_t>(index + 1);
                break;
            }
        }
    }
    return anyReplaced;
}

/// Out of the way of `find`, which then needs less of a frame for the fields that are there.
[[gnu::cold, gnu::noinline]] void failRequired(Fields& fields, std::string_view key, bool isNull) {
    const auto failure = isNull ? DecodingFailure::valueNotFound : DecodingFailure::keyNotFound;
    const auto description = fmt::format("The required \"{}\" is {}.", key, isNull ? "null" : "missing");
    fields.fail(atCodingPath(key, decodingError(failure, description)));
}

/// A key that occurs more than once counts with its last value, as in a `Dictionary`, whichever field asks first.
/// Gives the members that are kept, at the front of `members`.
std::span<JsonMember> keepLastOfEachKey(std::span<JsonMember> members) {
    if (members.size() < 2) return members;
    boost::container::small_vector<bool, 64> isReplaced(members.size());
    if (!markReplaced(members, isReplaced)) return members;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (!isReplaced[index]) members[kept++] = members[index];
    }
    return members.first(kept);
}

}  // namespace

void Fields::type(std::string_view name) {
    if (typeName_.empty()) typeName_ = name;
}

void Fields::fail(Error error) {
    if (!failure_) failure_ = error;
}

Result<> Fields::decode(const JsonReader& json, Describer describer, void* model) {
    const auto count = json.memberCount();
    if (!count) return Failure(count.error());
    // Room for the members that the copy makes there, without first making each of them blank: that took as long as
    // the copy. Nearly every object fits on the stack.
    constexpr std::size_t keptOnStack = 64;
    static_assert(std::is_trivially_destructible_v<Member> && alignof(Member) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    alignas(Member) std::byte room[keptOnStack * sizeof(Member)];
    std::unique_ptr<std::byte[]> largeRoom;
    std::byte* place = room;
    if (*count > keptOnStack) {
        largeRoom = std::make_unique_for_overwrite<std::byte[]>(*count * sizeof(Member));
        place = largeRoom.get();
    }
    const auto members = std::launder(reinterpret_cast<Member*>(place));
    json.copyMembers(members);

    Fields fields(Mode::decoding);
    fields.members_ = keepLastOfEachKey({members, *count});
    describer(fields, model);
    if (fields.failure_) return Failure(*fields.failure_);
    return {};
}

const JsonReader* Fields::find(const Key& key, Rule rule) {
    if (failure_) return nullptr;

    // Keys mostly come in the order of the fields, so the search goes on from the last one found.
    const Member* found = nullptr;
    if (nextMember_ < members_.size() && sameKey(members_[nextMember_].key, key.key)) {
        found = &members_[nextMember_++];
    } else {
        for (std::size_t tried = 0; tried < members_.size() && !found; ++tried) {
            if (nextMember_ == members_.size()) nextMember_ = 0;
            if (const Member& member = members_[nextMember_++]; sameKey(member.key, key.key)) found = &member;
        }
    }
    if (found && !found->isNull) return &found->value;

    if (rule == Rule::required) failRequired(*this, key.key, found != nullptr);
    return nullptr;
}

void Fields::failAt(const Key& key, const Error& error) {
    fail(atCodingPath(key.key, error));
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
    return fmt::format("<<{}\n{}>>", plainDescription(fields.typeName_, model), fields.printed_);
}

std::string Fields::plainDescription(Describer describer, const void* model) {
    return plainDescription(nameOf(describer, model), model);
}

std::string Fields::plainDescription(std::string_view typeName, const void* model) {
    return fmt::format("<{}: {}>", typeName, model);
}

void Fields::printLine(Key key, std::string_view text) {
    // Every value's blanks are doubled, a text's as well as a nested model's, whose lines thus move one level in.
    printed_ += fmt::format("{}  {}: {}", printed_.empty() ? "" : " \n", key.label, replaceAll(text, "  ", "    "));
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

Result<> Codec<std::string>::readInPlace(const JsonReader& json, std::string& value) {
    const auto text = json.text();
    if (!text) return Failure(text.error());
    value.assign(*text);
    return {};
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
