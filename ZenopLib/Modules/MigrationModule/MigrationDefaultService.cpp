/*
 * Runs data migrations in list order and remembers the finished ones by name in a JSON file, so
 * that a recorded one is skipped next time. The store reads the file once, in its constructor, and
 * every lookup is then answered from memory. To record a migration, the service appends its name
 * to that list and has the whole list written again.
 */
#include <algorithm>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/MigrationModule/MigrationService.h>

namespace zenop {

// Decoding and encoding both use this field list, so a renamed key would make existing files
// unreadable.
void describe(Fields& fields, MigrationRecord& record) {
    fields.type("MigrationRecord");
    fields.required("migrationName", record.migrationName);
}

MigrationRecordStore::MigrationRecordStore(Path storeUrl) : storeUrl_(std::move(storeUrl)) {
    std::error_code failure;
    if (!std::filesystem::exists(storeUrl_, failure)) return;
    // The lambda folds a read failure and a decode failure into one Result, checked once below.
    auto records = [&]() -> Result<std::vector<MigrationRecord>> {
        const auto bytes = readFile(storeUrl_);
        if (!bytes) return Failure(bytes.error());
        return decode<std::vector<MigrationRecord>>(*bytes);
    }();
    // Going on with an empty list would make every finished migration look pending and run it
    // again.
    if (!records) {
        ZNL_APP_LOG(error, "Failed to load migrations: {}", records.error().localizedDescription());
        raiseInternalInconsistency("MigrationRecordStore failed to load migrations");
    }
    migrationRecords_ = std::move(*records);
}

void MigrationRecordStore::persistMigrationRecords() const {
    if (const auto written = writeFileAtomically(storeUrl_, toBytes(encode(migrationRecords_))); !written) {
        ZNL_APP_LOG(error, "Failed to persist migration records: {}", written.error().localizedDescription());
        raiseInternalInconsistency("MigrationRecordStore failed to persist migrations");
    }
}

void MigrationRecordStore::deleteMigrationRecords() {
    std::error_code failure;
    // A file that is not there skips the removal and logs nothing. The list in memory is cleared
    // in either case.
    if (std::filesystem::exists(storeUrl_, failure) && !std::filesystem::remove(storeUrl_, failure)) {
        ZNL_APP_LOG(error, "Failed to delete migration records: {}",
                    Error::posix(failure.value(), "remove " + storeUrl_.string()).localizedDescription());
    }
    migrationRecords_.clear();
}

MigrationDefaultService::MigrationDefaultService(Path storeUrl) : migrationRecordStore_(std::move(storeUrl)) {
    std::string names;
    for (const auto& record : migrationRecordStore_.migrationRecords()) {
        names += (names.empty() ? "" : ", ") + record.migrationName;
    }
    ZNL_APP_LOG(info, "MigrationRecordStore loaded migration records: {}", names);
}

void MigrationDefaultService::executeMigrations(const std::vector<std::shared_ptr<Migration>>& migrations) {
    // The selection ends before the first migration runs, and null entries are dropped. With A
    // recorded, the list A, null, B, C leaves B and C; if C throws, B is already recorded and only
    // C is pending at the next call.
    std::vector<std::shared_ptr<Migration>> pending;
    for (const auto& migration : migrations) {
        if (migration && !hasMigrationRecord(migration->id())) pending.push_back(migration);
    }
    for (const auto& migration : pending) {
        const std::string id = migration->id();
        ZNL_APP_LOG(info, "Executing {}", id);
        migration->migrate();
        // Recording must follow migrate(): a name recorded first would hide a migration that then
        // threw.
        recordMigration(id);
    }
}

void MigrationDefaultService::recordMigration(std::string_view name) {
    // Keeps names unique in the file and saves a write for a known name.
    if (hasMigrationRecord(name)) return;
    migrationRecordStore_.append(std::string(name));
    migrationRecordStore_.persistMigrationRecords();
}

bool MigrationDefaultService::hasAnyMigrationRecord() const {
    return !migrationRecordStore_.migrationRecords().empty();
}

bool MigrationDefaultService::hasMigrationRecord(std::string_view name) const {
    return std::ranges::any_of(migrationRecordStore_.migrationRecords(),
                               [&](const MigrationRecord& record) { return record.migrationName == name; });
}

void MigrationDefaultService::deleteMigrationRecords() {
    migrationRecordStore_.deleteMigrationRecords();
}

}  // namespace zenop
