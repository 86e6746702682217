#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/ObjectStore/ObjectModel.h>

namespace platform {

class ObjectContext;

/// Names one object of a store for as long as the store lives: its entity and its row.
struct ObjectId {
    const Entity* entity = nullptr;
    std::int64_t row = 0;

    bool operator==(const ObjectId&) const = default;
    auto operator<=>(const ObjectId& other) const {
        return std::pair(entity ? entity->index() : 0, row) <=>
               std::pair(other.entity ? other.entity->index() : 0, other.row);
    }
};

/// One row of a store, as an object of its context. Entity classes derive from it and add typed accessors. Belongs to
/// its context's thread.
///
/// Setting a value equal to the present one is no change. A context holds the objects it has changed until it saves
/// them, and no others: an object that nobody holds is released.
class StoredObject : public std::enable_shared_from_this<StoredObject> {
public:
    StoredObject() = default;
    StoredObject(const StoredObject&) = delete;
    StoredObject& operator=(const StoredObject&) = delete;
    virtual ~StoredObject() = default;

    const Entity& entity() const { return *id_.entity; }
    ObjectId objectId() const { return id_; }

    /// Null once the context is gone.
    std::shared_ptr<ObjectContext> context() const { return context_.lock(); }

    /// Not saved yet.
    bool isInserted() const { return state_ == State::inserted; }
    bool isDeleted() const { return state_ == State::deleted; }
    bool hasChanges() const { return state_ != State::saved || changedColumns_ > 0; }

    /// Throws `std::logic_error` for an unknown key.
    const AttributeValue& value(std::string_view key) const;
    void setValue(std::string_view key, AttributeValue value);

    // Typed reads: empty for an empty value.
    std::optional<std::string> text(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    bool flag(std::string_view key) const;
    std::optional<Date> date(std::string_view key) const;
    std::optional<Decimal> decimal(std::string_view key) const;
    std::optional<Uuid> uuid(std::string_view key) const;

    /// The destination of a to-one relationship.
    std::shared_ptr<StoredObject> destination(std::string_view relationship) const;

    /// Links to `object`, of the relationship's destination entity, or to nothing. A new link puts this object last
    /// among the members of its destination.
    void setDestination(std::string_view relationship, const std::shared_ptr<StoredObject>& object);

    /// The members of a to-many relationship, in order.
    std::vector<std::shared_ptr<StoredObject>> members(std::string_view relationship) const;

    template <class T>
    std::shared_ptr<T> destinationAs(std::string_view relationship) const {
        return std::dynamic_pointer_cast<T>(destination(relationship));
    }

    template <class T>
    std::vector<std::shared_ptr<T>> membersAs(std::string_view relationship) const {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& member : members(relationship)) {
            if (auto object = std::dynamic_pointer_cast<T>(member)) typed.push_back(std::move(object));
        }
        return typed;
    }

    /// The values in column order, as the predicates see them.
    const std::vector<AttributeValue>& values() const { return values_; }

protected:
    /// Called by a save for each object that it writes or deletes, before it writes anything. The object may change
    /// itself and others; those are then written by the same save.
    virtual void willSave() {}

private:
    friend class ObjectContext;

    enum class State { inserted, saved, deleted };

    void setColumn(std::size_t column, AttributeValue value);

    std::weak_ptr<ObjectContext> context_;
    /// Keeps the entity alive for an object that outlives its context.
    std::shared_ptr<const ObjectModel> model_;
    ObjectId id_;
    State state_ = State::saved;
    std::vector<AttributeValue> values_;
    std::vector<bool> changed_;
    std::size_t changedColumns_ = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::ObjectId> {
    std::size_t operator()(const platform::ObjectId& id) const noexcept {
        return std::hash<std::int64_t>()(id.row) ^ (std::hash<const void*>()(id.entity) << 1U);
    }
};
