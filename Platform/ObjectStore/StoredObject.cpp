#include <Platform/ObjectStore/StoredObject.h>

#include <stdexcept>

#include <Platform/ObjectStore/ObjectContext.h>

namespace platform {
namespace {

/// A value as the column's type holds it, so that equal values compare equal.
AttributeValue normalised(const Column& column, AttributeValue value) {
    if (column.type == AttributeType::boolean) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer != 0;
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        return std::int64_t{*flag ? 1 : 0};
    }
    return value;
}

template <class T>
std::optional<T> held(const AttributeValue& value) {
    if (const auto* typed = std::get_if<T>(&value)) return *typed;
    return std::nullopt;
}

}  // namespace

const AttributeValue& StoredObject::value(std::string_view key) const {
    return values_[entity().requiredColumn(key)];
}

void StoredObject::setValue(std::string_view key, AttributeValue value) {
    const std::size_t column = entity().requiredColumn(key);
    if (entity().columns()[column].kind != Column::Kind::attribute) {
        throw std::logic_error(std::string(key) + " is a relationship; set it with setDestination.");
    }
    setColumn(column, normalised(entity().columns()[column], std::move(value)));
}

void StoredObject::setColumn(std::size_t column, AttributeValue value) {
    if (values_[column] == value) return;
    values_[column] = std::move(value);
    if (state_ != State::saved) return;
    if (!changed_[column]) {
        changed_[column] = true;
        ++changedColumns_;
    }
    if (const auto owner = context()) owner->didChange(*this);
}

std::optional<std::string> StoredObject::text(std::string_view key) const {
    return held<std::string>(value(key));
}

std::int64_t StoredObject::integer(std::string_view key) const {
    const AttributeValue& stored = value(key);
    if (const auto* flag = std::get_if<bool>(&stored)) return *flag ? 1 : 0;
    return held<std::int64_t>(stored).value_or(0);
}

bool StoredObject::flag(std::string_view key) const {
    const AttributeValue& stored = value(key);
    if (const auto* integer = std::get_if<std::int64_t>(&stored)) return *integer != 0;
    return held<bool>(stored).value_or(false);
}

std::optional<Date> StoredObject::date(std::string_view key) const {
    return held<Date>(value(key));
}

std::optional<Decimal> StoredObject::decimal(std::string_view key) const {
    return held<Decimal>(value(key));
}

std::optional<Uuid> StoredObject::uuid(std::string_view key) const {
    return held<Uuid>(value(key));
}

std::shared_ptr<StoredObject> StoredObject::destination(std::string_view relationship) const {
    const std::size_t column = entity().requiredColumn(relationship);
    const Column& description = entity().columns()[column];
    const auto* row = std::get_if<std::int64_t>(&values_[column]);
    const auto owner = context();
    if (description.kind != Column::Kind::destination || !row || !owner) return nullptr;
    return owner->object({&owner->model().entities()[description.target], *row});
}

void StoredObject::setDestination(std::string_view relationship, const std::shared_ptr<StoredObject>& object) {
    const std::size_t column = entity().requiredColumn(relationship);
    const Column& description = entity().columns()[column];
    if (description.kind != Column::Kind::destination || (object && object->entity().index() != description.target)) {
        throw std::logic_error(std::string(relationship) + " is no to-one relationship to that object's entity.");
    }
    const AttributeValue row = object ? AttributeValue(object->objectId().row) : AttributeValue();
    if (values_[column] == row) return;
    setColumn(column, row);
    if (const auto place = entity().placeColumn(column)) {
        const auto owner = context();
        setColumn(*place, object && owner ? AttributeValue(owner->nextPlace(entity(), *place)) : AttributeValue());
    }
}

std::vector<std::shared_ptr<StoredObject>> StoredObject::members(std::string_view relationship) const {
    const Entity::ToMany& toMany = entity().toMany(relationship);
    const auto owner = context();
    if (!owner) return {};
    const Entity& destination = owner->model().entities()[toMany.destination];
    const std::string& inverse = destination.columns()[toMany.inverseColumn].name;
    FetchRequest request(destination.name());
    request.predicate = Predicate::equal(inverse, this);
    if (const auto place = destination.placeColumn(toMany.inverseColumn)) {
        request.sortDescriptors.push_back({destination.columns()[*place].name});
    }
    auto members = owner->fetch(request);
    return members ? std::move(*members) : std::vector<std::shared_ptr<StoredObject>>();
}

}  // namespace platform
