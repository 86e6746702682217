/*
 * Fetches, deletes and saves on one shared object context, turning store errors into log lines and
 * an empty optional or false. The deletions run from deleteAll through deleteAllInstances and
 * deleteObjects down to fetch, and stay pending in the context until a save.
 */
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStack.h>

#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {

CoreDataStack::CoreDataStack(std::shared_ptr<ObjectContext> context) : context_(std::move(context)) {}

std::optional<ManagedObjects> CoreDataStack::fetch(const FetchRequest& request) {
    auto objects = context_->fetch(request);
    if (!objects) {
        ZNL_APP_LOG(error, "Error while fetching request: {}. {}", request.entityName, objects.error().description());
        return std::nullopt;
    }
    return std::move(*objects);
}

bool CoreDataStack::deleteObjects(const FetchRequest& request) {
    const auto objects = fetch(request);
    if (!objects) return false;
    for (const auto& object : *objects) {
        context_->deleteObject(object);
    }
    return true;
}

bool CoreDataStack::deleteAllInstances(std::string_view entityName) {
    return deleteObjects(FetchRequest(std::string(entityName)));
}

void CoreDataStack::deleteAll() {
    // An entity whose fetch fails is passed over and the rest are still deleted, so the single
    // save at the end may store a partial wipe.
    for (const Entity& entity : context_->model().entities()) {
        static_cast<void>(deleteAllInstances(entity.name()));
    }
    static_cast<void>(saveContext());
}

bool CoreDataStack::saveContext() {
    if (const auto saved = context_->save(); !saved) {
        ZNL_APP_LOG(error, "Error while saving the context: {}", saved.error().description());
        return false;
    }
    return true;
}

}  // namespace zenop
