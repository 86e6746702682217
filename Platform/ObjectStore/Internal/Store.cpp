/*
 * Turns entities, columns and values into SQL text and bound parameters, and rows back into
 * values. Opening a store checks the file, then bringToModel compares its schema with the model
 * inside one transaction and adds the tables, columns and indexes it lacks. From then on callers
 * take cached statements by their SQL text, fill them through bindValue and read rows with
 * readRow, which relies on the column order that columnList writes. SQLite failures leave as
 * exceptions, and storeError turns them into errors for the callers of the context.
 */
#include <Platform/ObjectStore/Internal/Store.h>

#include <optional>
#include <set>

#include <sqlite3.h>

#include <Platform/Core/Text/Format.h>

namespace platform {
namespace {

// ObjectContext.cpp spells this name out in its own SQL, so the two must change together.
constexpr auto metadataTable = "Z_METADATA";

// bringToModel compares this text with the type declared in the file, so another answer for a type
// would make existing files fail to open. Decimals are kept as text, which is why fetchSql casts
// them for sorting.
std::string sqlType(AttributeType type) {
    switch (type) {
        case AttributeType::string:
        case AttributeType::decimal:
        case AttributeType::uuid: return "TEXT";
        case AttributeType::integer32:
        case AttributeType::integer64:
        case AttributeType::boolean: return "INTEGER";
        case AttributeType::date: return "REAL";
    }
    return "BLOB";
}

// The DEFAULT matters most for ALTER TABLE: rows that are already there take the initial value in
// the new column. Without an initial value they read as NULL.
std::string columnDefinition(const Column& column) {
    std::string definition = sqlName(column.name) + " " + sqlType(column.type);
    if (!std::holds_alternative<std::monostate>(column.initialValue)) {
        definition += " DEFAULT " + sqlLiteral(column.initialValue);
    }
    return definition;
}

}  // namespace

// Quotes an identifier and doubles the quotes inside it: A"B becomes "A""B".
std::string sqlName(std::string_view name) {
    std::string text = "\"";
    for (const char character : name) {
        text += character == '"' ? std::string("\"\"") : std::string(1, character);
    }
    return text + "\"";
}

std::string sqlLiteral(const AttributeValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "NULL";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(held);
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "1" : "0";
            } else if constexpr (std::is_same_v<T, Date>) {
                // The same seconds that bindValue stores, so a default and a bound date agree.
                return fmt::format("{}", secondsSince1970(held));
            } else {
                std::string text;
                if constexpr (std::is_same_v<T, std::string>) {
                    text = held;
                } else {
                    text = held.toString();
                }
                std::string escaped = "'";
                for (const char character : text) {
                    escaped += character == '\'' ? std::string("''") : std::string(1, character);
                }
                return escaped + "'";
            }
        },
        value);
}

// Z_PK comes first and the columns follow in the entity's order. Readers take the row number from
// column 0 and call readRow with 1; the insert statement binds its values in this order too.
std::string columnList(const Entity& entity) {
    std::string list = "\"Z_PK\"";
    for (const Column& column : entity.columns()) {
        list += ", " + sqlName(column.name);
    }
    return list;
}

// NOMUTEX leaves out SQLite's own locking, so a connection must not be used by two threads at
// once. A lock held by another connection is waited for up to 200 milliseconds before SQLite
// reports busy.
ObjectContext::Store::Store(const std::string& location)
    : database(location, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX, 200) {
    database.exec("PRAGMA journal_mode=WAL");
    // In WAL mode FULL syncs the log at each commit, so a finished save survives a loss of power.
    database.exec("PRAGMA synchronous=FULL");
    // The check stops at the first problem and yields the single row "ok" when it finds none.
    SQLite::Statement check(database, "PRAGMA quick_check(1)");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
        throw SchemaMismatch("The file fails its integrity check.");
    }
}

// The map holds pointers, so a returned reference stays valid while other statements are added.
// Asking for the same text again resets the earlier use, so two reads with equal SQL cannot run
// side by side.
SQLite::Statement& ObjectContext::Store::statement(const std::string& sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        found = statements.emplace(sql, std::make_unique<SQLite::Statement>(database, sql)).first;
    } else {
        // The reset has to come before any new binding, since SQLite refuses to bind to a
        // statement that is still being stepped. Clearing also drops the pointers that bindNoCopy
        // left from the last use.
        found->second->reset();
        found->second->clearBindings();
    }
    return *found->second;
}

void ObjectContext::Store::bringToModel(const ObjectModel& model, StoreOptions options) {
    // The write lock is taken before the schema is read, so no other connection can add a table
    // between the look and the change. An exception further down rolls back whatever was made so
    // far.
    StoreTransaction transaction(database);
    std::set<std::string, std::less<>> tables;
    {
        SQLite::Statement names(database, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.executeStep()) {
            tables.insert(names.getColumn(0).getString());
        }
    }
    // The metadata table is made at the end of this same transaction, so a file without it counts
    // as new. Its tables may then be created even if the options forbid additions.
    const bool fresh = !tables.contains(metadataTable);
    const auto missing = [&](std::string_view what) {
        if (!fresh && !options.addsMissingSchema) {
            throw SchemaMismatch(fmt::format("The file lacks {} and may not be changed.", what));
        }
    };
    for (const Entity& entity : model.entities()) {
        const std::string table = sqlName(entity.name());
        if (!tables.contains(entity.name())) {
            missing(entity.name());
            std::string definition = "CREATE TABLE " + table + " (\"Z_PK\" INTEGER PRIMARY KEY";
            for (const Column& column : entity.columns()) {
                definition += ", " + columnDefinition(column);
            }
            database.exec(definition + ")");
        } else {
            std::map<std::string, std::string, std::less<>> existing;
            SQLite::Statement info(database, "SELECT name, type FROM pragma_table_info(?)");
            info.bind(1, entity.name());
            while (info.executeStep()) {
                existing.emplace(info.getColumn(0).getString(), info.getColumn(1).getString());
            }
            for (const Column& column : entity.columns()) {
                const auto found = existing.find(column.name);
                if (found == existing.end()) {
                    missing(entity.name() + "." + column.name);
                    // Columns that the file has and the model does not are left alone.
                    database.exec("ALTER TABLE " + table + " ADD COLUMN " + columnDefinition(column));
                } else if (found->second != sqlType(column.type)) {
                    // Types are not converted. A column that went from string to date is declared
                    // TEXT where REAL is expected and ends here, while integer32 to integer64
                    // passes, as both are INTEGER.
                    throw SchemaMismatch(
                        fmt::format("{}.{} is of type {}.", entity.name(), column.name, found->second));
                }
            }
        }
        std::vector<std::vector<std::string>> indexes;
        for (const Column& column : entity.columns()) {
            if (column.indexed) indexes.push_back({column.name});
        }
        indexes.insert(indexes.end(), entity.indexes().begin(), entity.indexes().end());
        // The name is built from the keys in order: entity E with keys A and B gives E_A_B on
        // ("A", "B"). Another order of keys is thus another index.
        for (const auto& keys : indexes) {
            std::string name = entity.name();
            std::string list;
            for (const std::string& key : keys) {
                name += "_" + key;
                list += (list.empty() ? "" : ", ") + sqlName(key);
            }
            database.exec("CREATE INDEX IF NOT EXISTS " + sqlName(name) + " ON " + table + " (" + list + ")");
        }
        for (const Entity::PartialIndex& index : entity.partialIndexes()) {
            // The condition goes in word for word, because appendCondition later looks for a
            // predicate with exactly this text.
            const std::string definition =
                "CREATE INDEX " + sqlName(index.name) + " ON " + table + " (\"Z_PK\") WHERE " + index.condition;
            std::optional<std::string> existing;
            {
                // The query is stepped once and stays open on its row. The block ends it before
                // the DROP below, which SQLite refuses while a read is running.
                SQLite::Statement query(database, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?");
                query.bind(1, index.name);
                if (query.executeStep()) existing = query.getColumn(0).getString();
            }
            // SQLite keeps the text an index was created with, so equal text means an unchanged
            // index. Any difference in the condition drops the index and builds it again.
            if (existing == definition) continue;
            if (existing) database.exec("DROP INDEX " + sqlName(index.name));
            database.exec(definition);
        }
    }
    database.exec(fmt::format("CREATE TABLE IF NOT EXISTS {} (key TEXT PRIMARY KEY, value TEXT)", metadataTable));
    transaction.commit();
}

// Parameters count from 1, and an empty value is bound as NULL.
void bindValue(SQLite::Statement& statement, int index, const AttributeValue& value) {
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                statement.bind(index, static_cast<std::int64_t>(held));
            } else if constexpr (std::is_same_v<T, bool>) {
                statement.bind(index, held ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // SQLite keeps a pointer to the caller's string, so the value must outlive the
                // stepping of the statement.
                statement.bindNoCopy(index, held);
            } else if constexpr (std::is_same_v<T, Date>) {
                statement.bind(index, secondsSince1970(held));
            } else {
                // The text is a temporary here, so it is bound with a copy.
                statement.bind(index, held.toString());
            }
        },
        value);
}

// NULL gives the empty value whatever the type, and so does a decimal or UUID whose text does not
// parse.
AttributeValue readValue(const SQLite::Column& column, AttributeType type) {
    if (column.isNull()) return {};
    switch (type) {
        case AttributeType::string: return column.getString();
        case AttributeType::integer32:
        case AttributeType::integer64: return static_cast<std::int64_t>(column.getInt64());
        case AttributeType::boolean: return column.getInt64() != 0;
        case AttributeType::date: return dateSince1970(column.getDouble());
        case AttributeType::decimal:
            if (const auto decimal = Decimal::parse(column.getString())) return *decimal;
            return {};
        case AttributeType::uuid:
            if (const auto uuid = Uuid::parse(column.getString())) return *uuid;
            return {};
    }
    return {};
}

// The statement must stand on a row whose columns from firstColumn on follow the entity's order,
// as columnList writes them.
std::vector<AttributeValue> readRow(SQLite::Statement& statement, const Entity& entity, int firstColumn) {
    std::vector<AttributeValue> values;
    values.reserve(entity.columns().size());
    int index = firstColumn;
    for (const Column& column : entity.columns()) {
        values.push_back(readValue(statement.getColumn(index++), column.type));
    }
    return values;
}

Error storeError(ObjectStoreErrorCode code, std::string description) {
    return Error::described(objectStoreErrorDomain, static_cast<int>(code), std::move(description));
}

// The code sorts failures into a damaged file, a file that cannot be used at present, and the
// rest. The extended SQLite code, which says more precisely what went wrong, survives in the
// underlying error.
Error storeError(const SQLite::Exception& exception) {
    ObjectStoreErrorCode code = ObjectStoreErrorCode::failed;
    switch (exception.getErrorCode()) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: code = ObjectStoreErrorCode::damaged; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_AUTH: code = ObjectStoreErrorCode::unavailable; break;
        default: break;
    }
    const Error cause = Error::described("SQLite", exception.getExtendedErrorCode(), exception.what());
    return Error(objectStoreErrorDomain, static_cast<int>(code),
                 Dictionary{{std::string(Error::localizedDescriptionKey), Value(exception.what())}}, cause);
}

StoreTransaction::StoreTransaction(SQLite::Database& database) : database_(database) {
    // IMMEDIATE takes the write lock at the start, so a busy file fails here and not halfway
    // through the work. If it throws, the destructor does not run and nothing is rolled back.
    database_.exec("BEGIN IMMEDIATE");
}

StoreTransaction::~StoreTransaction() {
    if (!open_) return;
    try {
        database_.exec("ROLLBACK");
    } catch (const SQLite::Exception&) {
        // A failed statement may have ended the transaction already.
    }
}

void StoreTransaction::commit() {
    database_.exec("COMMIT");
    // Reached only after COMMIT has succeeded. If it throws, open_ stays true and the destructor
    // rolls back.
    open_ = false;
}

}  // namespace platform
