#pragma once

#include <memory>

#include <Platform/ObjectStore/ObjectContext.h>
#include <ZenopLib/Modules/MigrationModule/MigrationService.h>

namespace zenop {

/// Moves every stored order state of 37 or more up by one, for the state that took raw value 37. Runs on its
/// context's thread.
///
/// The update marks the store in the same transaction, and a marked store is left alone, so that the states move once
/// even when the record of the run is lost.
class InactiveUsersSupportMigration : public Migration {
public:
    /// The store's metadata entry of the mark.
    static constexpr std::string_view storeMark = "InactiveUsersSupportMigration";

    explicit InactiveUsersSupportMigration(std::shared_ptr<ObjectContext> context);

    std::string id() const override { return "InactiveUsersSupportMigration"; }

    /// Raises "ZNLInternalInconsistencyException" when the update fails.
    void migrate() override;

    /// For a store whose states are already in the new numbering, such as one opened with the run recorded.
    Result<> markStore();
    bool isStoreMarked() const;

    const std::shared_ptr<ObjectContext>& context() const { return context_; }

private:
    std::shared_ptr<ObjectContext> context_;
};

}  // namespace zenop
