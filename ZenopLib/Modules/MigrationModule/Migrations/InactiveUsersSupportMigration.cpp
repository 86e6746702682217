/*
 * Adds one to the stored order states from 37 up, through a single batch update that also marks
 * the store. The mark is looked at before the update and again as a condition of it, because a
 * second shift would corrupt the states.
 */
#include <ZenopLib/Modules/MigrationModule/Migrations/InactiveUsersSupportMigration.h>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/OrderModule/Transaction.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

namespace zenop {
namespace {

constexpr auto markValue = "done";

}  // namespace

InactiveUsersSupportMigration::InactiveUsersSupportMigration(std::shared_ptr<ObjectContext> context)
    : context_(std::move(context)) {}

void InactiveUsersSupportMigration::migrate() {
    // Returning normally lets the calling service record the migration as done.
    if (isStoreMarked()) return;
    BatchUpdateRequest request(entityName<Transaction>());
    // State 36 stays, 37 becomes 38 and 40 becomes 41; a second run would turn that 38 into 39.
    request.predicate = Predicate::compare("orderStateValue", Predicate::Operator::greaterOrEqual, std::int64_t{37});
    request.propertiesToUpdate.emplace_back("orderStateValue",
                                            BatchUpdateRequest::Expression::sum("orderStateValue", 1));
    request.metadata.emplace(storeMark, markValue);
    // Another process may have marked the store since it was looked at.
    request.unlessMetadata = storeMark;
    const auto updated = context_->executeBatchUpdate(request);
    if (!updated) {
        ZNL_APP_LOG(error, "InactiveUsersSupportMigration failed to update orderState: {}",
                    updated.error().localizedDescription());
        raiseInternalInconsistency("InactiveUsersSupportMigration failed");
    }
    // Transactions already loaded in the context would otherwise keep their old state numbers.
    context_->refreshObjects(*updated);
}

Result<> InactiveUsersSupportMigration::markStore() {
    return context_->setMetadata(storeMark, markValue);
}

bool InactiveUsersSupportMigration::isStoreMarked() const {
    return context_->metadata(storeMark).has_value();
}

}  // namespace zenop
