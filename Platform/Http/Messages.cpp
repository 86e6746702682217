#include <Platform/Http/Messages.h>

#include <algorithm>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Values/Value.h>

namespace platform {
namespace {

/// Most messages have a handful of fields; growing by one or two at a time would move them all again and again.
constexpr std::size_t usualFieldCount = 8;

auto named(std::string_view name) {
    return [name](const HttpHeaders::Field& field) {
        return field.first.size() == name.size() && equalsIgnoringAsciiCase(field.first, name);
    };
}

}  // namespace

std::optional<std::string> HttpHeaders::operator[](std::string_view name) const {
    std::optional<std::string> joined;
    for (const Field& field : fields_) {
        if (named(name)(field)) joined = joined ? *joined + ", " + field.second : field.second;
    }
    return joined;
}

bool HttpHeaders::contains(std::string_view name) const {
    return std::ranges::any_of(fields_, named(name));
}

void HttpHeaders::set(std::string_view name, std::string value) {
    erase(name);
    add(std::string(name), std::move(value));
}

void HttpHeaders::add(std::string name, std::string value) {
    makeRoom(1);
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::erase(std::string_view name) {
    std::erase_if(fields_, named(name));
}

void HttpHeaders::merge(const HttpHeaders& other) {
    std::erase_if(fields_, [&](const Field& field) { return other.contains(field.first); });
    makeRoom(other.fields_.size());
    fields_.insert(fields_.end(), other.begin(), other.end());
}

void HttpHeaders::makeRoom(std::size_t count) {
    const std::size_t needed = fields_.size() + count;
    if (needed > fields_.capacity()) fields_.reserve(std::max({needed, 2 * fields_.size(), usualFieldCount}));
}

Dictionary HttpHeaders::toDictionary() const {
    Dictionary dictionary;
    for (auto field = begin(); field != end(); ++field) {
        if (std::none_of(begin(), field, named(field->first))) dictionary.set(field->first, (*this)[field->first]);
    }
    return dictionary;
}

std::optional<std::string> HttpResponse::mediaType() const {
    const auto contentType = headers["Content-Type"];
    if (!contentType) return std::nullopt;
    return toLower(trimmed(split(*contentType, ";").front()));
}

}  // namespace platform
