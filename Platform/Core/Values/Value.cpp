#include <Platform/Core/Values/Value.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

namespace platform {
namespace {

const Value& nullValue() {
    static const auto& null = *new Value;
    return null;
}

bool isNumber(Value::Kind kind) {
    return kind == Value::Kind::integer || kind == Value::Kind::real || kind == Value::Kind::decimal;
}

bool isCollection(const Value& value) {
    return value.kind() == Value::Kind::list || value.kind() == Value::Kind::dictionary;
}

// Values nest a few levels as a rule, and are then copied, compared and destroyed by nested calls. Beyond that, the
// rest of a deep value is walked a level at a time, so that no depth can exhaust the stack.
constexpr int nestedCalls = 256;

// Counts the nested calls of one kind on this thread while it lives.
class NestedCall {
public:
    explicit NestedCall(int& depth) : depth_(depth) { ++depth_; }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
    ~NestedCall() { --depth_; }

private:
    int& depth_;
};

}  // namespace

Dictionary::Dictionary() = default;
Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

// Through a copy, because `other` may be a part of this dictionary.
Dictionary& Dictionary::operator=(const Dictionary& other) {
    return *this = Dictionary(other);
}

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) {
        set(key, value);
    }
}

Dictionary::Dictionary(std::vector<Entry> entries) {
    // These may come from outside in any number, so duplicates are not found by walking. The reservation keeps the
    // keys where the index sees them.
    entries_.reserve(entries.size());
    std::unordered_map<std::string_view, Value*> index;
    for (Entry& entry : entries) {
        if (const auto known = index.find(entry.first); known != index.end()) {
            *known->second = std::move(entry.second);
        } else {
            auto& [key, value] = entries_.emplace_back(std::move(entry));
            index.emplace(key, &value);
        }
    }
}

const Value& Dictionary::operator[](std::string_view key) const {
    const Value* value = find(key);
    return value ? *value : nullValue();
}

const Value* Dictionary::find(std::string_view key) const {
    const auto entry = std::ranges::find(entries_, key, &Entry::first);
    return entry == entries_.end() ? nullptr : &entry->second;
}

void Dictionary::set(std::string_view key, Value value) {
    if (const auto entry = std::ranges::find(entries_, key, &Entry::first); entry != entries_.end()) {
        entry->second = std::move(value);
    } else {
        entries_.emplace_back(key, std::move(value));
    }
}

void Dictionary::erase(std::string_view key) {
    if (const auto entry = std::ranges::find(entries_, key, &Entry::first); entry != entries_.end())
        entries_.erase(entry);
}

void Dictionary::merge(const Dictionary& other) {
    // A copy, because `other` may be the value of an entry that it replaces.
    for (auto& [key, value] : std::vector(other.entries_)) {
        set(key, std::move(value));
    }
}

bool Dictionary::empty() const {
    return entries_.empty();
}

std::size_t Dictionary::size() const {
    return entries_.size();
}

const Dictionary::Entry* Dictionary::begin() const {
    return entries_.data();
}

const Dictionary::Entry* Dictionary::end() const {
    return entries_.data() + entries_.size();
}

bool Dictionary::operator==(const Dictionary& other) const {
    return size() == other.size() && std::ranges::all_of(entries_, [&](const Entry& entry) {
               const Value* value = other.find(entry.first);
               return value && *value == entry.second;
           });
}

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(double real) : storage_(real) {}
Value::Value(Decimal decimal) : storage_(decimal) {}
Value::Value(const char* text) : storage_(std::string(text)) {}
Value::Value(std::string_view text) : storage_(std::string(text)) {}
Value::Value(std::string text) : storage_(std::move(text)) {}
Value::Value(Bytes bytes) : storage_(std::move(bytes)) {}
Value::Value(List list) : storage_(std::move(list)) {}
Value::Value(Dictionary dictionary) : storage_(std::move(dictionary)) {}

Value::Value(const Value& other) {
    if (!isCollection(other)) {
        storage_ = other.storage_;
        return;
    }
    [[gnu::tls_model("initial-exec")]] thread_local int depth = 0;
    if (depth < nestedCalls) {
        const NestedCall call(depth);
        storage_ = other.storage_;
        return;
    }
    // Each collection is made with its scalars and with empty places for the collections in it, which are filled
    // in turn. Their places stay where they are, as no collection grows once it is made.
    std::vector<std::pair<const Value*, Value*>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const auto copyInto = [&pending](const Value& element, Value& place) {
            if (isCollection(element)) {
                pending.emplace_back(&element, &place);
            } else {
                place.storage_ = element.storage_;
            }
        };
        if (const List* list = std::get_if<List>(&from->storage_)) {
            List& copy = to->storage_.emplace<List>(list->size());
            for (std::size_t index = 0; index < list->size(); ++index) {
                copyInto((*list)[index], copy[index]);
            }
        } else if (const Dictionary* dictionary = std::get_if<Dictionary>(&from->storage_)) {
            Dictionary& copy = to->storage_.emplace<Dictionary>();
            copy.entries_.reserve(dictionary->entries_.size());
            for (const auto& [key, value] : dictionary->entries_) {
                copyInto(value, copy.entries_.emplace_back(key, Value()).second);
            }
        }
    }
}

Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
namespace {

bool holdsMore(const Value& value) {
    const List* list = value.list();
    const Dictionary* dictionary = value.dictionary();
    return (list && !list->empty()) || (dictionary && !dictionary->empty());
}

}  // namespace

Value::~Value() {
    if (!std::holds_alternative<List>(storage_) && !std::holds_alternative<Dictionary>(storage_)) return;

    // Every list and dictionary passes here, and the initial-exec model spares each a call to find the counter.
    [[gnu::tls_model("initial-exec")]] thread_local int depth = 0;
    if (depth < nestedCalls) {
        const NestedCall call(depth);
        storage_.emplace<std::monostate>();
        return;
    }
    List nested;
    const auto detachNested = [&nested](Value& value) {
        if (List* list = std::get_if<List>(&value.storage_)) {
            for (Value& element : *list) {
                if (holdsMore(element)) nested.push_back(std::move(element));
            }
        } else if (Dictionary* dictionary = std::get_if<Dictionary>(&value.storage_)) {
            for (auto& entry : dictionary->entries_) {
                if (holdsMore(entry.second)) nested.push_back(std::move(entry.second));
            }
        }
    };
    detachNested(*this);
    while (!nested.empty()) {
        Value innermost = std::move(nested.back());
        nested.pop_back();
        detachNested(innermost);
    }
}

// Through a copy, because `other` may be a part of this value.
Value& Value::operator=(const Value& other) {
    return *this = Value(other);
}

void Value::setFlag(bool flag) {
    storage_ = flag;
}

void Value::setInteger(std::int64_t integer) {
    storage_ = integer;
}

Value::Kind Value::kind() const {
    return static_cast<Kind>(storage_.index());
}

std::optional<bool> Value::flag() const {
    if (const auto* flag = std::get_if<bool>(&storage_)) return *flag;
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) return *integer;
    if (const auto* decimal = std::get_if<Decimal>(&storage_)) return decimal->toInteger();
    const auto* real = std::get_if<double>(&storage_);
    if (real && std::trunc(*real) == *real && *real >= -0x1p63 && *real < 0x1p63)
        return static_cast<std::int64_t>(*real);
    return std::nullopt;
}

std::optional<double> Value::real() const {
    if (const auto* real = std::get_if<double>(&storage_)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*integer);
    if (const auto* decimal = std::get_if<Decimal>(&storage_)) return decimal->toDouble();
    return std::nullopt;
}

std::optional<Decimal> Value::decimal() const {
    if (const auto* decimal = std::get_if<Decimal>(&storage_)) return *decimal;
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) return Decimal(*integer);
    if (const auto* real = std::get_if<double>(&storage_)) return Decimal::fromDouble(*real);
    return std::nullopt;
}

std::optional<std::string> Value::text() const {
    if (const auto* text = std::get_if<std::string>(&storage_)) return *text;
    return std::nullopt;
}

const Bytes* Value::bytes() const {
    return std::get_if<Bytes>(&storage_);
}

const List* Value::list() const {
    return std::get_if<List>(&storage_);
}

const Dictionary* Value::dictionary() const {
    return std::get_if<Dictionary>(&storage_);
}

const Value& Value::operator[](std::string_view key) const {
    return dictionary() ? (*dictionary())[key] : nullValue();
}

namespace {

std::string scalarDescription(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::null: return "nil";
        case Value::Kind::flag: return *value.flag() ? "true" : "false";
        case Value::Kind::integer: return fmt::to_string(*value.integer());
        case Value::Kind::real: return fmt::to_string(*value.real());
        case Value::Kind::decimal: return value.decimal()->toString();
        case Value::Kind::text: return *value.text();
        case Value::Kind::bytes: return fmt::format("{} bytes", value.bytes()->size());
        case Value::Kind::list:
        case Value::Kind::dictionary: break;
    }
    return "";
}

}  // namespace

std::string Value::description() const {
    // A level at a time, as deep values are copied: the collections open here wait for their next element.
    struct Level {
        const Value* collection;
        std::size_t next = 0;
    };
    std::string text;
    std::vector<Level> levels;
    const auto describe = [&](const Value& value) {
        if (isCollection(value)) {
            text += '[';
            levels.push_back({&value});
        } else {
            text += scalarDescription(value);
        }
    };
    describe(*this);
    while (!levels.empty()) {
        const Value& collection = *levels.back().collection;
        const std::size_t index = levels.back().next++;
        const List* list = collection.list();
        if (index == (list ? list->size() : collection.dictionary()->size())) {
            text += ']';
            levels.pop_back();
            continue;
        }
        if (index > 0) text += ", ";
        if (list) {
            describe((*list)[index]);
        } else {
            const auto& [key, value] = collection.dictionary()->begin()[index];
            text += key;
            text += ": ";
            describe(value);
        }
    }
    return text;
}

bool Value::operator==(const Value& other) const {
    if (kind() != other.kind() && isNumber(kind()) && isNumber(other.kind())) return decimal() == other.decimal();
    if (!isCollection(*this)) return storage_ == other.storage_;
    [[gnu::tls_model("initial-exec")]] thread_local int depth = 0;
    if (depth < nestedCalls) {
        const NestedCall call(depth);
        return storage_ == other.storage_;
    }
    // Collections compare as their nested calls would, a level at a time: the sizes and keys here, the elements and
    // values in their turn.
    std::vector<std::pair<const Value*, const Value*>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [left, right] = pending.back();
        pending.pop_back();
        if (left->kind() != right->kind()) {
            if (!isNumber(left->kind()) || !isNumber(right->kind()) || left->decimal() != right->decimal())
                return false;
        } else if (!isCollection(*left)) {
            if (!(left->storage_ == right->storage_)) return false;
        } else if (const List* list = left->list()) {
            const List& others = *right->list();
            if (list->size() != others.size()) return false;
            for (std::size_t index = 0; index < list->size(); ++index) {
                pending.emplace_back(&(*list)[index], &others[index]);
            }
        } else {
            const Dictionary& dictionary = *left->dictionary();
            const Dictionary& others = *right->dictionary();
            if (dictionary.size() != others.size()) return false;
            for (const auto& [key, value] : dictionary) {
                const Value* counterpart = others.find(key);
                if (!counterpart) return false;
                pending.emplace_back(&value, counterpart);
            }
        }
    }
    return true;
}

}  // namespace platform
