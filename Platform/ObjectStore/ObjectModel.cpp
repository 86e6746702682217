/*
 * Turns a JSON description of entities into a checked model in which names have been resolved to
 * positions. Loading decodes the text through the `describe` overloads and hands the result to
 * `fromDescription`, which lays out each entity's columns in passes: attributes first, then to-one
 * destinations, then places. Relationships and place columns refer to entities and columns by
 * number, so neither list may be reordered once built. Lookups come in two forms, one that reports
 * a missing name as empty and one that throws. Object factories and partial indexes are added to
 * the finished entities afterwards.
 */
#include <Platform/ObjectStore/ObjectModel.h>

#include <algorithm>
#include <stdexcept>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/ObjectStore/Predicate.h>
#include <Platform/ObjectStore/StoredObject.h>

namespace platform {
namespace {

// Errors built here all carry code 1, so only the text tells one model fault from another.
Error modelError(std::string description) {
    return Error::described("platform.objectModel", 1, std::move(description));
}

// Gives the value a new object starts with, or an error when the described default does not fit
// the type. A null default on an optional attribute gives empty; on a required decimal it gives 0.
Result<AttributeValue> initialValue(const AttributeDescription& attribute) {
    const Value& value = attribute.defaultValue;
    if (value.isNull()) {
        if (attribute.optional) return AttributeValue();
        switch (attribute.type) {
            case AttributeType::string: return AttributeValue(std::string());
            case AttributeType::integer32:
            case AttributeType::integer64: return AttributeValue(std::int64_t{0});
            case AttributeType::boolean: return AttributeValue(false);
            case AttributeType::decimal: return AttributeValue(Decimal(0));
            // These two types have no neutral value, so even a required one starts empty when no
            // default is given.
            case AttributeType::date:
            case AttributeType::uuid: return AttributeValue();
        }
    }
    const auto mismatch = [&] {
        return Failure(modelError(fmt::format("The default of {} does not suit its type.", attribute.name)));
    };
    switch (attribute.type) {
        case AttributeType::string:
            if (const auto text = value.text()) return AttributeValue(*text);
            break;
        case AttributeType::integer32:
        case AttributeType::integer64:
            if (const auto integer = value.integer()) return AttributeValue(*integer);
            break;
        case AttributeType::boolean:
            if (const auto flag = value.flag()) return AttributeValue(*flag);
            break;
        case AttributeType::date:
            // The default is a number of seconds since 1970: 86400 gives the start of 2 January
            // 1970, UTC.
            if (const auto seconds = value.real()) return AttributeValue(dateSince1970(*seconds));
            break;
        case AttributeType::decimal:
            if (const auto decimal = value.decimal()) return AttributeValue(*decimal);
            break;
        // No form of default is accepted for a uuid, so anything but null ends in the mismatch
        // error.
        case AttributeType::uuid: break;
    }
    return mismatch();
}

}  // namespace

// The unnamed parameter only selects the overload. The table is built on the first call and shared
// by later ones, so the returned reference stays valid.
const WireNames& wireNames(AttributeType) {
    using enum AttributeType;
    static const WireNames names("AttributeType", {{string, "string"},
                                                   {integer32, "integer32"},
                                                   {integer64, "integer64"},
                                                   {boolean, "boolean"},
                                                   {date, "date"},
                                                   {decimal, "decimal"},
                                                   {uuid, "uuid"}});
    return names;
}

void describe(Fields& fields, AttributeDescription& attribute) {
    fields.type("AttributeDescription");
    fields.required("name", attribute.name);
    fields.required("type", attribute.type);
    fields.defaulted("optional", attribute.optional);
    fields.defaulted("indexed", attribute.indexed);
    fields.defaulted("default", attribute.defaultValue);
}

// The inverse is required on both kinds of relationship, so each link has to be described from
// both of its ends.
void describe(Fields& fields, RelationshipDescription& relationship) {
    fields.type("RelationshipDescription");
    fields.required("name", relationship.name);
    fields.required("destination", relationship.destination);
    fields.required("inverse", relationship.inverse);
    fields.defaulted("toMany", relationship.toMany);
}

void describe(Fields& fields, EntityDescription& entity) {
    fields.type("EntityDescription");
    fields.required("name", entity.name);
    fields.defaulted("attributes", entity.attributes);
    fields.defaulted("relationships", entity.relationships);
    fields.defaulted("indexes", entity.indexes);
}

void describe(Fields& fields, ObjectModelDescription& model) {
    fields.type("ObjectModelDescription");
    fields.required("entities", model.entities);
}

// To-many relationships have no column of their own and are not found here; `toMany` looks them
// up.
std::optional<std::size_t> Entity::column(std::string_view key) const {
    const auto found = columnIndexes_.find(key);
    if (found == columnIndexes_.end()) return std::nullopt;
    return found->second;
}

std::size_t Entity::requiredColumn(std::string_view key) const {
    if (const auto index = column(key)) return *index;
    throw std::logic_error(fmt::format("The entity {} has no attribute or to-one relationship {}.", name_, key));
}

const Entity::ToMany& Entity::toMany(std::string_view name) const {
    for (const ToMany& relationship : toMany_) {
        if (relationship.name == name) return relationship;
    }
    throw std::logic_error(fmt::format("The entity {} has no to-many relationship {}.", name_, name));
}

// Gives nothing when the other end of the link is to-one, since `fromDescription` adds places only
// for to-many relationships.
std::optional<std::size_t> Entity::placeColumn(std::size_t destinationColumn) const {
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        // The kind must be tested too, because `target` is an entity number in a destination
        // column but a column number in a place column. With the columns number 0, total 1, shop 2
        // (target entity 1) and its place 3 (target column 2), asking for column 2 gives 3;
        // without the test, asking for 1 would give 2.
        if (columns_[index].kind == Column::Kind::place && columns_[index].target == destinationColumn) return index;
    }
    return std::nullopt;
}

Result<std::shared_ptr<ObjectModel>> ObjectModel::load(const Path& file) {
    const auto bytes = readFile(file);
    if (!bytes) return Failure(bytes.error());
    auto description = decode<ObjectModelDescription>(*bytes);
    if (!description) return Failure(description.error());
    return fromDescription(std::move(*description));
}

// Each pass relies on the ones before it. The first failure ends the work and drops the partly
// built model, so a caller gets a whole model or none.
Result<std::shared_ptr<ObjectModel>> ObjectModel::fromDescription(ObjectModelDescription description) {
    auto model = std::make_shared<ObjectModel>();
    // Finds the first entity of that name. Its position in the description is also its position in
    // the model, as the first pass adds exactly one entity for each.
    const auto indexOf = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t index = 0; index < description.entities.size(); ++index) {
            if (description.entities[index].name == name) return index;
        }
        return std::nullopt;
    };
    for (std::size_t index = 0; index < description.entities.size(); ++index) {
        const EntityDescription& source = description.entities[index];
        // A repeated name finds its earlier holder: if entities 0 and 2 are both called Shop, the
        // check at 2 gets 0 and fails.
        if (source.name.empty() || indexOf(source.name) != index) {
            return Failure(modelError(fmt::format("The entity name \"{}\" is empty or not unique.", source.name)));
        }
        Entity entity;
        entity.name_ = source.name;
        entity.index_ = index;
        entity.indexes_ = source.indexes;
        for (const AttributeDescription& attribute : source.attributes) {
            auto initial = initialValue(attribute);
            if (!initial) return Failure(initial.error());
            entity.columns_.push_back({.name = attribute.name,
                                       .type = attribute.type,
                                       .optional = attribute.optional,
                                       .indexed = attribute.indexed,
                                       .initialValue = std::move(*initial)});
        }
        model->entities_.push_back(std::move(entity));
    }
    // Relationships, once every entity has its index.
    for (std::size_t index = 0; index < description.entities.size(); ++index) {
        // References into `entities_` hold from here on, as the vector no longer grows.
        Entity& entity = model->entities_[index];
        for (const RelationshipDescription& relationship : description.entities[index].relationships) {
            const auto destination = indexOf(relationship.destination);
            if (!destination) {
                return Failure(modelError(fmt::format("{}.{} leads to no entity.", entity.name_, relationship.name)));
            }
            const auto inverse =
                std::ranges::find_if(description.entities[*destination].relationships,
                                     [&](const auto& other) { return other.name == relationship.inverse; });
            // The two ends must name each other, and at most one may be to-many. Two to-one ends
            // pass, and each then gets a destination column. This check also guarantees that the
            // next pass finds the inverse column.
            if (inverse == description.entities[*destination].relationships.end() ||
                inverse->destination != entity.name_ || inverse->inverse != relationship.name ||
                (relationship.toMany && inverse->toMany)) {
                return Failure(
                    modelError(fmt::format("{}.{} has no fitting inverse.", entity.name_, relationship.name)));
            }
            if (!relationship.toMany) {
                // `optional` and `initialValue` keep their defaults, so a new object starts with
                // no destination.
                entity.columns_.push_back({.name = relationship.name,
                                           .kind = Column::Kind::destination,
                                           .type = AttributeType::integer64,
                                           .indexed = true,
                                           .target = *destination});
            }
        }
    }
    // Needs a pass of its own: the column that points back may belong to an entity later in the
    // list, and must exist before its number can be taken.
    for (std::size_t index = 0; index < description.entities.size(); ++index) {
        Entity& entity = model->entities_[index];
        for (const RelationshipDescription& relationship : description.entities[index].relationships) {
            if (!relationship.toMany) continue;
            // In a relationship from an entity to itself this is the same object as `entity`.
            // Adding a column is still harmless, as the loop runs over the description and not
            // over the columns.
            Entity& destination = model->entities_[*indexOf(relationship.destination)];
            const auto inverse = std::ranges::find_if(
                destination.columns_, [&](const Column& column) { return column.name == relationship.inverse; });
            const auto inverseColumn = static_cast<std::size_t>(inverse - destination.columns_.begin());
            entity.toMany_.push_back({relationship.name, destination.index_, inverseColumn});
            // The place lives in the member's row, not in the owner's: for Shop.receipts, Receipt
            // gets `Z_PLACE_shop`. It is appended at the end, which leaves the column numbers
            // already handed out unchanged.
            destination.columns_.push_back({.name = "Z_PLACE_" + relationship.inverse,
                                            .kind = Column::Kind::place,
                                            .type = AttributeType::integer64,
                                            .target = inverseColumn});
        }
    }
    // Runs last so that the generated place names are checked as well: an attribute called
    // `Z_PLACE_shop` clashes with the place column of a to-one `shop`.
    for (Entity& entity : model->entities_) {
        for (std::size_t index = 0; index < entity.columns_.size(); ++index) {
            if (!entity.columnIndexes_.emplace(entity.columns_[index].name, index).second) {
                return Failure(
                    modelError(fmt::format("{}.{} is named twice.", entity.name_, entity.columns_[index].name)));
            }
        }
    }
    return model;
}

// The pointer leads into the model's own vector, so it is valid only while the model lives.
const Entity* ObjectModel::entity(std::string_view name) const {
    const auto found = std::ranges::find_if(entities_, [&](const Entity& entity) { return entity.name() == name; });
    return found == entities_.end() ? nullptr : &*found;
}

const Entity& ObjectModel::requiredEntity(std::string_view name) const {
    if (const Entity* found = entity(name)) return *found;
    throw std::logic_error(fmt::format("The model has no entity {}.", name));
}

// Without a factory, objects are plain `StoredObject`s. A factory's result is passed on as it is.
std::shared_ptr<StoredObject> ObjectModel::makeObject(const Entity& entity) const {
    if (entity.makeObject_) return entity.makeObject_();
    return std::make_shared<StoredObject>();
}

void ObjectModel::addPartialIndex(std::string_view entityName, std::string name, const Predicate& condition) {
    // The cast is sound because this method is not const, so the entity behind the const reference
    // belongs to a model that may be changed.
    auto& entity = const_cast<Entity&>(requiredEntity(entityName));
    // The condition is turned into SQL before the old index is removed, so if that throws, the
    // entity keeps the index it had.
    std::string sql = condition.literalSql(entity);
    std::erase_if(entity.partialIndexes_, [&](const Entity::PartialIndex& index) { return index.name == name; });
    entity.partialIndexes_.push_back({std::move(name), std::move(sql)});
}

// A later call replaces the earlier factory, and an empty function brings back plain objects.
void ObjectModel::setClass(std::string_view entityName, std::function<std::shared_ptr<StoredObject>()> factory) {
    auto& entity = const_cast<Entity&>(requiredEntity(entityName));
    entity.makeObject_ = std::move(factory);
}

}  // namespace platform
