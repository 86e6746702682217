#pragma once

// What a store holds: entities with typed attributes and relationships, read from a JSON description.
//
//     {"entities": [{"name": "Receipt",
//                    "attributes": [{"name": "number", "type": "string", "optional": true, "indexed": true},
//                                   {"name": "total", "type": "decimal"}],
//                    "relationships": [{"name": "shop", "destination": "Shop", "inverse": "receipts"}]},
//                   {"name": "Shop", "relationships": [{"name": "receipts", "destination": "Receipt",
//                                                        "inverse": "shop", "toMany": true}]}]}
//
// A to-one relationship is a column of its entity. A to-many one is ordered and is the inverse of a to-one one: its
// members are the objects that point here, in the order in which they were linked.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Json/Model.h>

namespace platform {

class Predicate;
class StoredObject;

enum class AttributeType { string, integer32, integer64, boolean, date, decimal, uuid };
const WireNames& wireNames(AttributeType);

/// An attribute's value. Both integer types are `std::int64_t`; empty is `std::monostate`.
using AttributeValue = std::variant<std::monostate, std::int64_t, bool, std::string, Date, Decimal, Uuid>;

struct AttributeDescription {
    std::string name;
    AttributeType type = AttributeType::string;
    /// Whether it may be empty. Others start with their default, or with zero, false or the empty text.
    bool optional = false;
    bool indexed = false;
    /// Of the attribute's type: a number, a flag or a text.
    Value defaultValue;
};
void describe(Fields& fields, AttributeDescription& attribute);

struct RelationshipDescription {
    std::string name;
    std::string destination;
    std::string inverse;
    bool toMany = false;
};
void describe(Fields& fields, RelationshipDescription& relationship);

struct EntityDescription {
    std::string name;
    std::vector<AttributeDescription> attributes;
    std::vector<RelationshipDescription> relationships;
    /// Indexes over several attributes.
    std::vector<std::vector<std::string>> indexes;
};
void describe(Fields& fields, EntityDescription& entity);

struct ObjectModelDescription {
    std::vector<EntityDescription> entities;
};
void describe(Fields& fields, ObjectModelDescription& model);

/// One stored value of a row: an attribute, the destination of a to-one relationship, or the place of a row among the
/// members of such a destination.
struct Column {
    enum class Kind { attribute, destination, place };

    std::string name;
    Kind kind = Kind::attribute;
    /// `integer64` for the last two kinds.
    AttributeType type = AttributeType::string;
    bool optional = true;
    bool indexed = false;
    AttributeValue initialValue;
    /// For a destination: its entity. For a place: the destination column it orders.
    std::size_t target = 0;
};

class Entity {
public:
    struct ToMany {
        std::string name;
        std::size_t destination = 0;
        /// The destination's column that points back.
        std::size_t inverseColumn = 0;
    };

    const std::string& name() const { return name_; }
    std::size_t index() const { return index_; }
    const std::vector<Column>& columns() const { return columns_; }

    /// The column of an attribute or to-one relationship.
    std::optional<std::size_t> column(std::string_view key) const;

    /// Throws `std::logic_error` for an unknown key, which is a programmer's mistake.
    std::size_t requiredColumn(std::string_view key) const;
    const ToMany& toMany(std::string_view name) const;
    const std::vector<ToMany>& toManyRelationships() const { return toMany_; }

    /// The place column of a destination column, if the destination orders its members.
    std::optional<std::size_t> placeColumn(std::size_t destinationColumn) const;

    const std::vector<std::vector<std::string>>& indexes() const { return indexes_; }

    /// An index of the rows that match a condition, kept as SQL with its values written in.
    struct PartialIndex {
        std::string name;
        std::string condition;
    };
    const std::vector<PartialIndex>& partialIndexes() const { return partialIndexes_; }

private:
    friend class ObjectModel;

    std::string name_;
    std::size_t index_ = 0;
    std::vector<Column> columns_;
    std::map<std::string, std::size_t, std::less<>> columnIndexes_;
    std::vector<ToMany> toMany_;
    std::vector<std::vector<std::string>> indexes_;
    std::vector<PartialIndex> partialIndexes_;
    std::function<std::shared_ptr<StoredObject>()> makeObject_;
};

/// A checked model. Before a context opens a store with it, `setClass` names the classes of its objects.
class ObjectModel {
public:
    /// Fails when the file cannot be read or is no valid description.
    static Result<std::shared_ptr<ObjectModel>> load(const Path& file);
    static Result<std::shared_ptr<ObjectModel>> fromDescription(ObjectModelDescription description);

    const std::vector<Entity>& entities() const { return entities_; }
    const Entity* entity(std::string_view name) const;

    /// Throws `std::logic_error` for an unknown name.
    const Entity& requiredEntity(std::string_view name) const;

    /// Objects of the entity are made as `T`, which derives from `StoredObject`; by default they are plain ones.
    template <class T>
    void setClass(std::string_view entityName) {
        setClass(entityName, [] { return std::make_shared<T>(); });
    }
    void setClass(std::string_view entityName, std::function<std::shared_ptr<StoredObject>()> factory);

    /// Keeps an index of the entity's rows that match `condition`, so that a fetch or count with that very predicate
    /// searches the index instead of reading every row. Stores get it when they are opened; an index of that name
    /// with another condition is made anew. Like `setClass`, before a context opens a store with the model.
    void addPartialIndex(std::string_view entityName, std::string name, const Predicate& condition);

    std::shared_ptr<StoredObject> makeObject(const Entity& entity) const;

private:
    std::vector<Entity> entities_;
};

}  // namespace platform
