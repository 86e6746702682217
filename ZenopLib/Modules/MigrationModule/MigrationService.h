#pragma once

// One-time rewrites of stored data, each run at most once per installation and recorded in a small JSON file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// One data migration. It reports failure only by throwing.
class Migration {
public:
    virtual ~Migration() = default;

    /// Unique; the name of its record.
    virtual std::string id() const = 0;
    virtual void migrate() = 0;
};

/// Runs migrations and keeps their records. The caller's thread; no locks. Migrations of the object store run on its
/// context's thread, so `executeMigrations` is called there.
class MigrationService {
public:
    virtual ~MigrationService() = default;

    /// Runs, in order, those that have no record, as they were before the first ran, and records each after it ran.
    /// One that throws ends the run unrecorded, together with those after it.
    virtual void executeMigrations(const std::vector<std::shared_ptr<Migration>>& migrations) = 0;
    virtual void recordMigration(std::string_view name) = 0;
    virtual bool hasAnyMigrationRecord() const = 0;
    virtual bool hasMigrationRecord(std::string_view name) const = 0;

    /// Failures are only logged.
    virtual void deleteMigrationRecords() = 0;
};

struct MigrationRecord {
    std::string migrationName;
};
void describe(Fields& fields, MigrationRecord& record);

/// The records as the file holds them: a JSON array of {"migrationName": ...}, written at once as a whole, so that a
/// crash leaves the old or the new file.
class MigrationRecordStore {
public:
    /// Loads the file; a missing one is no records. One that cannot be read raises
    /// "ZNLInternalInconsistencyException".
    explicit MigrationRecordStore(Path storeUrl);

    const Path& storeUrl() const { return storeUrl_; }
    const std::vector<MigrationRecord>& migrationRecords() const { return migrationRecords_; }

    void append(std::string name) { migrationRecords_.push_back({std::move(name)}); }

    /// Raises "ZNLInternalInconsistencyException" when the file cannot be written.
    void persistMigrationRecords() const;

    /// Removes the file and forgets the records; a failed removal is only logged.
    void deleteMigrationRecords();

private:
    Path storeUrl_;
    std::vector<MigrationRecord> migrationRecords_;
};

class MigrationDefaultService final : public MigrationService {
public:
    explicit MigrationDefaultService(Path storeUrl);

    void executeMigrations(const std::vector<std::shared_ptr<Migration>>& migrations) override;
    void recordMigration(std::string_view name) override;
    bool hasAnyMigrationRecord() const override;
    bool hasMigrationRecord(std::string_view name) const override;
    void deleteMigrationRecords() override;

    const MigrationRecordStore& migrationRecordStore() const { return migrationRecordStore_; }

private:
    MigrationRecordStore migrationRecordStore_;
};

}  // namespace zenop
