/*
 * Treats store errors in two ways: a failed fetch is only logged, whereas a failed save is printed
 * and then raised.
 */
#include <ZenopLib/Modules/PersistenceModule/CoreData/BaseStore.h>

#include <cstdio>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop::detail {

void logStoreFailure(const FetchRequest& request, const Error& error) {
    ZNL_APP_LOG(error, "Error while fetching {}: {}", request.entityName, error.description());
}

void saveContextOrRaise(ObjectContext& context) {
    if (!context.hasChanges()) return;
    if (const auto saved = context.save(); !saved) {
        const std::string text = "Error while saving CoreData: " + saved.error().description();
        // Printed, not logged: the console shows it whatever loggers the host attached.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed before raising, since buffered text could be lost if the raise ends the process.
        std::fflush(stdout);
        raiseInternalInconsistency(text);
    }
}

}  // namespace zenop::detail
