#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

#include <map>
#include <mutex>

#include <Platform/ObjectStore/StoredObject.h>

namespace zenop {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::function<std::shared_ptr<StoredObject>()>> factories;
};

Registry& registry() {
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

void applyEntityClasses(ObjectModel& model) {
    Registry& classes = registry();
    const std::scoped_lock lock(classes.mutex);
    for (const auto& [name, factory] : classes.factories) {
        if (model.entity(name)) model.setClass(name, factory);
    }
}

}  // namespace zenop
