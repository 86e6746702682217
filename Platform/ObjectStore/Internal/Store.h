#pragma once

// The SQLite side of a context: one connection, its prepared statements, and the translation of values and failures.

#include <map>
#include <memory>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>

#include <Platform/ObjectStore/ObjectContext.h>

namespace platform {

struct ObjectContext::Store {
    explicit Store(const std::string& location);

    /// Prepared once, reset and unbound for each use.
    SQLite::Statement& statement(const std::string& sql);

    /// Creates what the model needs and the file lacks, in one transaction.
    void bringToModel(const ObjectModel& model, StoreOptions options);

    SQLite::Database database;
    std::map<std::string, std::unique_ptr<SQLite::Statement>, std::less<>> statements;
};

/// Thrown inside the store for a file whose schema does not fit the model.
struct SchemaMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string sqlName(std::string_view name);
/// A value as SQL text, with quotes doubled in texts.
std::string sqlLiteral(const AttributeValue& value);
std::string columnList(const Entity& entity);
void bindValue(SQLite::Statement& statement, int index, const AttributeValue& value);
AttributeValue readValue(const SQLite::Column& column, AttributeType type);
std::vector<AttributeValue> readRow(SQLite::Statement& statement, const Entity& entity, int firstColumn);
Error storeError(const SQLite::Exception& exception);
Error storeError(ObjectStoreErrorCode code, std::string description);

/// Commits, unless it is left by an exception or before `commit`.
class StoreTransaction {
public:
    explicit StoreTransaction(SQLite::Database& database);
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    ~StoreTransaction();

    void commit();

private:
    SQLite::Database& database_;
    bool open_ = true;
};

}  // namespace platform
