#include <ZenopLib/Modules/PersistenceModule/CoreData/BaseStore.h>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop::detail {

void logStoreFailure(const FetchRequest& request, const Error& error) {
    ZNL_APP_LOG(error, "Error while fetching {}: {}", request.entityName, error.description());
}

void saveContextOrRaise(ObjectContext& context) {
    if (!context.hasChanges()) return;
    if (const auto saved = context.save(); !saved) {
        raiseInternalInconsistency("Error while saving CoreData: " + saved.error().description());
    }
}

}  // namespace zenop::detail
