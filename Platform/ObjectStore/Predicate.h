#pragma once

// Which objects a fetch, count or batch update takes. The store evaluates a predicate in SQL with bound values, and the
// context evaluates the same predicate on the objects it has changed but not saved; both use two-valued logic, in
// which an empty value equals only an empty value and is neither less nor greater than anything.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/ObjectStore/ObjectModel.h>

namespace platform {

class Predicate {
public:
    enum class Operator { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual, in };

    /// A key names an attribute or a to-one relationship. For a relationship the value is an object or empty.
    static Predicate compare(std::string key, Operator op, AttributeValue value);
    static Predicate equal(std::string key, AttributeValue value) {
        return compare(std::move(key), Operator::equal, std::move(value));
    }
    static Predicate notEqual(std::string key, AttributeValue value) {
        return compare(std::move(key), Operator::notEqual, std::move(value));
    }
    static Predicate equal(std::string key, const StoredObject* object);
    static Predicate in(std::string key, std::vector<AttributeValue> values);

    /// Matches everything, or nothing.
    static Predicate constant(bool value);

    friend Predicate operator&&(Predicate left, Predicate right);
    friend Predicate operator||(Predicate left, Predicate right);
    friend Predicate operator!(Predicate predicate);

    /// Throws `std::logic_error` for a key that the entity does not have.
    bool evaluate(const Entity& entity, const std::vector<AttributeValue>& values) const;

    /// Appends the SQL condition and the values that it binds.
    void appendSql(const Entity& entity, std::string& sql, std::vector<AttributeValue>& bindings) const;

    /// The same condition with its values written in, as an index's condition must be. Only for predicates that the
    /// program builds from its own constants.
    std::string literalSql(const Entity& entity) const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    std::shared_ptr<const Node> node_;
};

struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

struct FetchRequest {
    explicit FetchRequest(std::string entityName) : entityName(std::move(entityName)) {}

    std::string entityName;
    std::optional<Predicate> predicate;
    /// Without them, saved objects come in the store's order and unsaved new ones after them.
    std::vector<SortDescriptor> sortDescriptors;
    std::optional<std::size_t> fetchLimit;
};

/// Changes the matching rows in the store itself, without loading them.
struct BatchUpdateRequest {
    /// A new value: a constant, or an integer attribute plus a number.
    struct Expression {
        static Expression constant(AttributeValue value) { return {.value = std::move(value)}; }
        static Expression sum(std::string key, std::int64_t addend) {
            return {.key = std::move(key), .addend = addend};
        }

        std::optional<std::string> key;
        std::int64_t addend = 0;
        AttributeValue value;
    };

    explicit BatchUpdateRequest(std::string entityName) : entityName(std::move(entityName)) {}

    std::string entityName;
    std::optional<Predicate> predicate;
    std::vector<std::pair<std::string, Expression>> propertiesToUpdate;
    /// Written to the store's metadata in the same transaction.
    std::map<std::string, std::string> metadata;
    /// When the store's metadata holds this key as the transaction begins, the update changes nothing and gives no
    /// rows: another connection has done it already.
    std::optional<std::string> unlessMetadata;
};

/// Orders two values as SQLite does for the same column: empty first.
std::partial_ordering compareValues(const AttributeValue& left, const AttributeValue& right);

}  // namespace platform
