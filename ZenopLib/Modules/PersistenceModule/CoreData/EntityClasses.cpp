/*
 * Collects entity classes and partial indexes in one registry for the whole process and hands them
 * to a model on request. A model receives only what is registered by the time applyEntityClasses
 * runs, so registration has to come first. One mutex guards both maps.
 */
#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

#include <map>
#include <mutex>

#include <Platform/ObjectStore/Predicate.h>
#include <Platform/ObjectStore/StoredObject.h>

namespace zenop {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::function<std::shared_ptr<StoredObject>()>> factories;
    struct PartialIndex {
        std::string entityName;
        std::function<Predicate()> condition;
    };
    std::map<std::string, PartialIndex> partialIndexes;
};

Registry& registry() {
    // Built on first use, so registrations from static initialisers in other source files find it
    // ready whatever their order.
    static Registry instance;
    return instance;
}

}  // namespace

bool registerEntityClass(std::string name, std::function<std::shared_ptr<StoredObject>()> factory) {
    Registry& classes = registry();
    const std::scoped_lock lock(classes.mutex);
    classes.factories.insert_or_assign(std::move(name), std::move(factory));
    return true;
}

bool registerPartialIndex(std::string entityName, std::string indexName, std::function<Predicate()> condition) {
    Registry& classes = registry();
    const std::scoped_lock lock(classes.mutex);
    // The key is the index name alone: the same name used for a second entity replaces the first
    // entry.
    classes.partialIndexes.insert_or_assign(std::move(indexName),
                                            Registry::PartialIndex{std::move(entityName), std::move(condition)});
    return true;
}

void applyEntityClasses(ObjectModel& model) {
    Registry& classes = registry();
    const std::scoped_lock lock(classes.mutex);
    for (const auto& [name, factory] : classes.factories) {
        if (model.entity(name)) model.setClass(name, factory);
    }
    for (const auto& [name, index] : classes.partialIndexes) {
        // The condition runs with the lock held, so it must not register anything itself; the
        // mutex is not recursive.
        if (model.entity(index.entityName)) model.addPartialIndex(index.entityName, name, index.condition());
    }
}

}  // namespace zenop
