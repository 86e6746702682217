#pragma once

// Ties the library's entity classes to the model's entities, whose names are the classes' own.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <Platform/Core/Utilities/TypeName.h>
#include <Platform/ObjectStore/ObjectContext.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The entity name of a class: its name without namespaces, "Transaction".
template <class EntityClass>
std::string entityName() {
    return typeName(typeid(EntityClass));
}

/// The description of the class's entity in the context's model; it is expected to exist.
template <class EntityClass>
const Entity& entityDescription(const ObjectContext& context) {
    return context.model().requiredEntity(entityName<EntityClass>());
}

/// Objects of the entity of that name are made with the factory in every stack built from now on.
bool registerEntityClass(std::string name, std::function<std::shared_ptr<StoredObject>()> factory);

template <class EntityClass>
bool registerEntityClass() {
    return registerEntityClass(entityName<EntityClass>(), [] { return std::make_shared<EntityClass>(); });
}

/// Every stack built from now on keeps an index of the entity's rows that match the condition, which a fetch with
/// that very predicate then searches (`ObjectModel::addPartialIndex`).
bool registerPartialIndex(std::string entityName, std::string indexName, std::function<Predicate()> condition);

/// Gives the model the registered classes of its entities, and their partial indexes.
void applyEntityClasses(ObjectModel& model);

}  // namespace zenop
