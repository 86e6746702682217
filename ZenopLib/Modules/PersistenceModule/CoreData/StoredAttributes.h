/*
 * Maps C++ types to stored value kinds at compile time, so that an entity class can declare an
 * attribute in one macro line. The macro's getter and setter pass the attribute's name as the key
 * to get and set, which pick the matching accessor of StoredObject. An optional type lets the
 * caller see that a value is missing, while a plain date, text, decimal or UUID gives a default
 * instead.
 */
#pragma once

// Typed access to the stored values of the library's entity classes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/ObjectStore/StoredObject.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The base of the library's entity classes: `get` and `set` by the attribute's type.
class ZNLStoredObject : public StoredObject {
public:
    template <class T>
    T get(std::string_view key) const {
        // bool is an integral type too, so it has to be tested before the integers, or flags would
        // be read as numbers.
        if constexpr (std::is_same_v<T, bool>) {
            return flag(key);
        } else if constexpr (std::is_integral_v<T>) {
            // The cast checks no range: a stored 300 read as std::uint8_t gives 44.
            return static_cast<T>(integer(key));
        } else if constexpr (std::is_same_v<T, Date>) {
            return date(key).value_or(Date());
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return text(key);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return text(key).value_or(std::string());
        } else if constexpr (std::is_same_v<T, std::optional<Date>>) {
            return date(key);
        } else if constexpr (std::is_same_v<T, std::optional<Decimal>>) {
            return decimal(key);
        } else if constexpr (std::is_same_v<T, Decimal>) {
            return decimal(key).value_or(Decimal(0));
        } else if constexpr (std::is_same_v<T, std::optional<Uuid>>) {
            return uuid(key);
        } else {
            // A type without a branch above stops the build here instead of failing at run time.
            static_assert(std::is_same_v<T, Uuid>);
            return uuid(key).value_or(Uuid());
        }
    }

    template <class T>
    void set(std::string_view key, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            setValue(key, value);
        } else if constexpr (std::is_integral_v<T>) {
            setValue(key, static_cast<std::int64_t>(value));
        } else if constexpr (requires { value.has_value(); }) {
            // An empty optional is written as an empty value, not skipped, so it replaces what was
            // stored.
            setValue(key, value ? AttributeValue(*value) : AttributeValue());
        } else {
            setValue(key, value);
        }
    }
};

}  // namespace zenop

/// A getter `name()` and a setter `setName(value)` of a stored attribute.
#define ZNL_STORED_ATTRIBUTE(Type, name, setter) \
    Type name() const {                          \
        return get<Type>(#name);                 \
    }                                            \
    void setter(const Type& value) {             \
        set(#name, value);                       \
    }
