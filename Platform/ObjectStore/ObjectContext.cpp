/*
 * Keeps stored objects in memory, one per row, and moves their changes to and from an SQLite file.
 * Reads run SQL against the file and then correct the result by the changes not yet saved, which
 * are held in inserted_, updated_ and deleted_ and counted per entity in pendingCounts_. save runs
 * the objects' hooks, writes the three lists in one transaction, and clears them only when that
 * has succeeded. Batch updates go straight to the file, past the loaded objects, so refreshObjects
 * has to be called with the returned ids to bring those up to date.
 */
#include <Platform/ObjectStore/ObjectContext.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/ObjectStore/Internal/Store.h>

namespace platform {
namespace {

/// Creates the file for its owner alone, and takes back what others may do with one that exists.
///
/// An existing file is changed by its name only: closing any descriptor of it would drop the locks that SQLite holds
/// on it in this process, and another process would then take the open store for closed.
Result<> restrictToOwner(const Path& file) {
    // O_EXCL tells a file made here from one that was there. A new one has its narrow mode from
    // the first moment, and its descriptor can be closed because no connection holds locks on it
    // yet.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) {
        ::close(descriptor);
    } else if (errno != EEXIST || ::access(file.c_str(), R_OK | W_OK) != 0) {
        // errno comes from open, or from access if the file exists but cannot be read and written.
        return Failure(Error::posix(errno, "open " + file.string()));
    } else if (::chmod(file.c_str(), S_IRUSR | S_IWUSR) != 0) {
        return Failure(Error::posix(errno, "chmod " + file.string()));
    }
    // SQLite's side files hold parts of the same data. They need not exist at this moment, so the
    // result of chmod is ignored.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const Path companion = file.string() + suffix;
        ::chmod(companion.c_str(), S_IRUSR | S_IWUSR);
    }
    return {};
}

/// Ends the read of a cached statement when the use is over. A read left open would keep the connection on the file as
/// it was then: it would not see what other connections write, and its next save would fail once one has.
class FinishedAtEnd {
public:
    explicit FinishedAtEnd(SQLite::Statement& statement) : statement_(statement) {}
    FinishedAtEnd(const FinishedAtEnd&) = delete;
    FinishedAtEnd& operator=(const FinishedAtEnd&) = delete;
    // tryReset reports failure by its return value where reset would throw, which a destructor
    // must not do while an exception is passing.
    ~FinishedAtEnd() { statement_.tryReset(); }

private:
    SQLite::Statement& statement_;
};

// Compares addresses, so both entities must come from the same model instance.
bool sameEntity(const StoredObject& object, const Entity& entity) {
    return object.objectId().entity == &entity;
}

/// Appends the condition of a predicate. The condition of one of the entity's partial indexes is written with its
/// values, as the index has it, since SQLite searches such an index only for a query with the very same condition.
void appendCondition(const Entity& entity, const Predicate& predicate, std::string& sql,
                     std::vector<AttributeValue>& bindings) {
    // When the text matches an index, the values are already in it and nothing is added to
    // bindings. Otherwise the predicate writes placeholders and adds its values in the same order.
    if (!entity.partialIndexes().empty()) {
        std::string literal = predicate.literalSql(entity);
        for (const Entity::PartialIndex& index : entity.partialIndexes()) {
            if (index.condition != literal) continue;
            sql += literal;
            return;
        }
    }
    predicate.appendSql(entity, sql, bindings);
}

}  // namespace

// Without a file the store lives in memory and is gone with the context. A schema that does not
// fit the model is reported as damaged, just like a failed integrity check.
Result<std::shared_ptr<ObjectContext>> ObjectContext::open(std::shared_ptr<const ObjectModel> model,
                                                           std::optional<Path> file, StoreOptions options) {
    if (file) {
        // This comes before SQLite opens the path, so that SQLite finds the file there and does
        // not create it with wider permissions.
        if (const auto restricted = restrictToOwner(*file); !restricted) {
            return Failure(Error(
                objectStoreErrorDomain, static_cast<int>(ObjectStoreErrorCode::unavailable),
                Dictionary{{std::string(Error::localizedDescriptionKey),
                            Value(fmt::format("The store cannot be opened: {}", restricted.error().description()))}},
                restricted.error()));
        }
    }
    try {
        auto store = std::make_unique<Store>(file ? file->string() : std::string(":memory:"));
        // Has to finish before the context exists, since the SQL prepared by the constructor names
        // tables and columns that this step adds.
        store->bringToModel(*model, options);
        // The journal files that opening made.
        if (file) static_cast<void>(restrictToOwner(*file));
        return std::shared_ptr<ObjectContext>(new ObjectContext(std::move(model), std::move(file), std::move(store)));
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    } catch (const SchemaMismatch& mismatch) {
        return Failure(storeError(ObjectStoreErrorCode::damaged, mismatch.what()));
    }
}

// The SELECT and INSERT texts and the counters are vectors with one place per entity, filled in
// the model's order and later read by entity.index(). That index must therefore equal the entity's
// position in entities().
ObjectContext::ObjectContext(std::shared_ptr<const ObjectModel> model, std::optional<Path> file,
                             std::unique_ptr<Store> store)
    : model_(std::move(model)), file_(std::move(file)), store_(std::move(store)) {
    nextRows_.assign(model_->entities().size(), 0);
    pendingCounts_.assign(model_->entities().size(), 0);
    for (const Entity& entity : model_->entities()) {
        selectSql_.push_back("SELECT " + columnList(entity) + " FROM " + sqlName(entity.name()));
        // One mark for Z_PK and one for each column: an entity with two columns gets "?, ?, ?".
        std::string marks = "?";
        for (std::size_t index = 0; index < entity.columns().size(); ++index) {
            marks += ", ?";
        }
        insertSql_.push_back("INSERT INTO " + sqlName(entity.name()) + " (" + columnList(entity) + ") VALUES (" +
                             marks + ")");
    }
}

const std::string& ObjectContext::selectFrom(const Entity& entity) const {
    return selectSql_[entity.index()];
}

// Defined here because unique_ptr can delete a Store only where that type is complete.
ObjectContext::~ObjectContext() = default;

// The registry holds weak pointers, so the result is null both for an unknown id and for an object
// that its users have released.
std::shared_ptr<StoredObject> ObjectContext::registered(ObjectId id) const {
    const auto found = registry_.find(id);
    return found == registry_.end() ? nullptr : found->second.lock();
}

// Callers look in the registry first; a second object for a living one would take over its entry,
// and changes to the two would drift apart. The object refers to the context weakly and so does
// not keep it alive.
std::shared_ptr<StoredObject> ObjectContext::materialise(const Entity& entity, std::int64_t row,
                                                         std::vector<AttributeValue> values) {
    auto object = model_->makeObject(entity);
    object->context_ = weak_from_this();
    object->model_ = model_;
    object->id_ = {&entity, row};
    object->state_ = StoredObject::State::saved;
    // The size is read here, before the next line moves the values away.
    object->changed_.assign(values.size(), false);
    object->values_ = std::move(values);
    registry_[object->id_] = object;
    // Forgets the objects that have been released, now and then.
    if (registry_.size() >= purgeThreshold_) {
        std::erase_if(registry_, [](const auto& entry) { return entry.second.expired(); });
        purgeThreshold_ = std::max<std::size_t>(1024, 2 * registry_.size());
    }
    return object;
}

// Nothing is written until save, but the object gets its final row number at once, so its id stays
// the same afterwards.
std::shared_ptr<StoredObject> ObjectContext::insertObject(std::string_view entityName) {
    const Entity& entity = model_->requiredEntity(entityName);
    std::int64_t& next = nextRows_[entity.index()];
    // Zero means that the file has not been asked yet. With 41 as the highest stored row the first
    // object gets 42, the next 43 without a query; an empty table starts at 1.
    if (next == 0) {
        SQLite::Statement& query =
            store_->statement("SELECT coalesce(max(\"Z_PK\"), 0) + 1 FROM " + sqlName(entity.name()));
        const FinishedAtEnd finished(query);
        next = query.executeStep() ? query.getColumn(0).getInt64() : 1;
    }
    std::vector<AttributeValue> values;
    values.reserve(entity.columns().size());
    for (const Column& column : entity.columns()) {
        values.push_back(column.initialValue);
    }
    auto object = materialise(entity, next++, std::move(values));
    object->state_ = StoredObject::State::inserted;
    inserted_.push_back(object);
    ++pendingCounts_[entity.index()];
    return object;
}

// Does nothing for null, for an object already deleted and for one of another context. The row
// itself remains in the file until save.
void ObjectContext::deleteObject(const std::shared_ptr<StoredObject>& object) {
    if (!object || object->isDeleted() || object->context().get() != this) return;
    // Objects that point to it point to nothing from now on.
    for (const Entity::ToMany& toMany : object->entity().toManyRelationships()) {
        const Entity& destination = model_->entities()[toMany.destination];
        const auto place = destination.placeColumn(toMany.inverseColumn);
        // The link and, where the entity keeps one, the place in the order are cleared together,
        // so no member keeps a place among the members of an object that is gone.
        for (const auto& member : object->members(toMany.name)) {
            member->setColumn(toMany.inverseColumn, {});
            if (place) member->setColumn(*place, {});
        }
    }
    std::size_t& pending = pendingCounts_[object->entity().index()];
    // An object that was never saved has no row to remove, so it is simply forgotten.
    if (object->isInserted()) {
        std::erase(inserted_, object);
        registry_.erase(object->id_);
        --pending;
    } else {
        // An updated object is already counted and only moves from one list to the other. With one
        // inserted and two updated objects the count is 3, and deleting one of the updated leaves
        // it at 3.
        if (updated_.erase(object) == 0) ++pending;
        deleted_.push_back(object);
    }
    object->state_ = StoredObject::State::deleted;
}

// Counts an object at its first change only; later changes find it in the set.
void ObjectContext::didChange(StoredObject& object) {
    if (updated_.insert(object.shared_from_this()).second) ++pendingCounts_[object.entity().index()];
}

// Places are counted over the whole table, not per owner, so they rise in the order of adding but
// may have gaps within one owner. A highest place of 7 gives 8, then 9 from memory; NULL places
// are ignored by max.
std::int64_t ObjectContext::nextPlace(const Entity& entity, std::size_t placeColumn) {
    const auto key = std::pair(entity.index(), placeColumn);
    auto found = nextPlaces_.find(key);
    if (found == nextPlaces_.end()) {
        SQLite::Statement& query =
            store_->statement("SELECT coalesce(max(" + sqlName(entity.columns()[placeColumn].name) + "), 0) + 1 FROM " +
                              sqlName(entity.name()));
        const FinishedAtEnd finished(query);
        found = nextPlaces_.emplace(key, query.executeStep() ? query.getColumn(0).getInt64() : 1).first;
    }
    return found->second++;
}

bool ObjectContext::hasPendingChanges(const Entity& entity) const {
    return pendingCount(entity) > 0;
}

std::size_t ObjectContext::pendingCount(const Entity& entity) const {
    return pendingCounts_[entity.index()];
}

// The file knows nothing of unsaved changes, so its answer is corrected in steps: deleted objects
// are dropped, changed ones tested again, pending ones added, and then order and limit are applied
// anew.
Result<std::vector<std::shared_ptr<StoredObject>>> ObjectContext::fetch(const FetchRequest& request) {
    const Entity* found = model_->entity(request.entityName);
    if (!found) return Failure(storeError(ObjectStoreErrorCode::failed, "No entity is named " + request.entityName));
    const Entity& entity = *found;
    const std::size_t pending = pendingCount(entity);
    std::vector<AttributeValue> bindings;
    std::vector<std::size_t> sortColumns;
    const std::string sql = fetchSql(request, entity, bindings, &sortColumns);

    std::vector<std::shared_ptr<StoredObject>> objects;
    try {
        SQLite::Statement& statement = store_->statement(sql);
        // Declared after bindings, so the statement is reset before the strings it points to are
        // destroyed.
        const FinishedAtEnd finished(statement);
        for (std::size_t index = 0; index < bindings.size(); ++index) {
            bindValue(statement, static_cast<int>(index + 1), bindings[index]);
        }
        while (statement.executeStep()) {
            const ObjectId id{&entity, statement.getColumn(0).getInt64()};
            // An object already in memory wins over its row: its values stay as they are, changed
            // or not. refreshObjects is what copies newer rows into loaded objects.
            if (auto object = registered(id)) {
                if (object->isDeleted()) continue;
                // SQL tested the stored values, and a changed object may no longer match by its
                // present ones.
                if (object->changedColumns_ > 0 && request.predicate &&
                    !request.predicate->evaluate(entity, object->values_)) {
                    continue;
                }
                objects.push_back(std::move(object));
            } else {
                objects.push_back(materialise(entity, id.row, readRow(statement, entity, 1)));
            }
        }
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    }
    // Without pending changes the order and limit from SQL are already right.
    if (pending == 0) return objects;

    std::unordered_set<const StoredObject*> listed;
    for (const auto& object : objects) {
        listed.insert(object.get());
    }
    // Finds objects that match only by their unsaved values. Those that SQL returned are skipped
    // through listed, so none appears twice; those rejected above fail the predicate here again.
    const auto addIfMatching = [&](const std::shared_ptr<StoredObject>& object) {
        if (!sameEntity(*object, entity) || listed.contains(object.get())) return;
        if (request.predicate && !request.predicate->evaluate(entity, object->values_)) return;
        objects.push_back(object);
    };
    for (const auto& object : inserted_) {
        addIfMatching(object);
    }
    for (const auto& object : updated_) {
        addIfMatching(object);
    }
    // SQL sorted by stored values and the pending objects were appended at the end, so the whole
    // list is sorted again by present values. Without sort descriptors they stay at the end.
    if (!sortColumns.empty()) {
        std::ranges::stable_sort(objects, [&](const auto& left, const auto& right) {
            for (std::size_t index = 0; index < sortColumns.size(); ++index) {
                const auto order = compareValues(left->values_[sortColumns[index]], right->values_[sortColumns[index]]);
                // Equal values and values that cannot be compared leave the decision to the next
                // key.
                if (order == 0 || order == std::partial_ordering::unordered) continue;
                return request.sortDescriptors[index].ascending ? order < 0 : order > 0;
            }
            // The same last key as the Z_PK in fetchSql, so the order does not depend on whether
            // changes are pending.
            return left->id_.row < right->id_.row;
        });
    }
    if (request.fetchLimit && objects.size() > *request.fetchLimit) objects.resize(*request.fetchLimit);
    return objects;
}

// Shared by fetch and queryPlan, so the plan shown is that of the query that runs. Values are
// added to bindings in the order of their placeholders; sortColumns may be null.
std::string ObjectContext::fetchSql(const FetchRequest& request, const Entity& entity,
                                    std::vector<AttributeValue>& bindings, std::vector<std::size_t>* sortColumns) {
    std::string sql = selectFrom(entity);
    if (request.predicate) {
        sql += " WHERE ";
        appendCondition(entity, *request.predicate, sql, bindings);
    }
    if (!request.sortDescriptors.empty()) {
        sql += " ORDER BY ";
        for (const SortDescriptor& sort : request.sortDescriptors) {
            const std::size_t column = entity.requiredColumn(sort.key);
            if (sortColumns) sortColumns->push_back(column);
            // Decimals are stored as text, which does not order by value.
            const bool numeric = entity.columns()[column].type == AttributeType::decimal;
            // As text "10" comes before "9"; the cast puts 9 first.
            sql += (numeric ? "CAST(" + sqlName(sort.key) + " AS REAL)" : sqlName(sort.key)) +
                   (sort.ascending ? " ASC, " : " DESC, ");
        }
        // Each key above ends in a comma, so this closes the list. It also settles ties, without
        // which a limit could pick different rows from one call to the next.
        sql += "\"Z_PK\" ASC";
    }
    // Each pending object can remove at most one row from the result, so that many more are read.
    // With a limit of 10 and 3 pending changes SQL returns up to 13 rows, and 10 remain even if
    // all three drop out; fetch cuts the rest.
    if (request.fetchLimit) sql += " LIMIT " + std::to_string(*request.fetchLimit + pendingCount(entity));
    return sql;
}

Result<std::string> ObjectContext::queryPlan(const FetchRequest& request) {
    const Entity* entity = model_->entity(request.entityName);
    if (!entity) return Failure(storeError(ObjectStoreErrorCode::failed, "No entity is named " + request.entityName));
    std::vector<AttributeValue> bindings;
    const std::string sql = fetchSql(request, *entity, bindings, nullptr);
    try {
        // Prepared outside the cache and finalised on return.
        SQLite::Statement explain(store_->database, "EXPLAIN QUERY PLAN " + sql);
        for (std::size_t index = 0; index < bindings.size(); ++index) {
            bindValue(explain, static_cast<int>(index + 1), bindings[index]);
        }
        std::string plan;
        while (explain.executeStep()) {
            // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step.
            plan += (plan.empty() ? "" : "\n") + explain.getColumn(3).getString();
        }
        return plan;
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    }
}

// With pending changes the count takes the way through fetch, which loads the matching objects.
// Otherwise SQLite counts and no object is made.
Result<std::size_t> ObjectContext::count(const FetchRequest& request) {
    const Entity* entity = model_->entity(request.entityName);
    if (!entity) return Failure(storeError(ObjectStoreErrorCode::failed, "No entity is named " + request.entityName));
    if (hasPendingChanges(*entity)) {
        auto objects = fetch(request);
        if (!objects) return Failure(objects.error());
        return objects->size();
    }
    std::string sql = "SELECT count(*) FROM " + sqlName(entity->name());
    std::vector<AttributeValue> bindings;
    if (request.predicate) {
        sql += " WHERE ";
        appendCondition(*entity, *request.predicate, sql, bindings);
    }
    try {
        SQLite::Statement& statement = store_->statement(sql);
        const FinishedAtEnd finished(statement);
        for (std::size_t index = 0; index < bindings.size(); ++index) {
            bindValue(statement, static_cast<int>(index + 1), bindings[index]);
        }
        const auto total = statement.executeStep() ? static_cast<std::size_t>(statement.getColumn(0).getInt64()) : 0;
        // A LIMIT in the SQL would apply to the single row that count returns, so the limit is
        // applied to the number: 25 matches with a limit of 10 give 10.
        return request.fetchLimit ? std::min(total, *request.fetchLimit) : total;
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    }
}

// Null stands for a missing row, an object marked as deleted and a failed read alike. A loaded
// object is returned with its unsaved changes and without a query.
std::shared_ptr<StoredObject> ObjectContext::object(ObjectId id) {
    if (!id.entity) return nullptr;
    if (auto object = registered(id)) return object->isDeleted() ? nullptr : object;
    try {
        SQLite::Statement& statement = store_->statement(selectFrom(*id.entity) + " WHERE \"Z_PK\" = ?");
        const FinishedAtEnd finished(statement);
        statement.bind(1, static_cast<std::int64_t>(id.row));
        if (!statement.executeStep()) return nullptr;
        return materialise(*id.entity, id.row, readRow(statement, *id.entity, 1));
    } catch (const SQLite::Exception&) {
        return nullptr;
    }
}

// Also true when an object in updated_ has no changed column left; save then writes nothing for
// it.
bool ObjectContext::hasChanges() const {
    return !inserted_.empty() || !updated_.empty() || !deleted_.empty();
}

// A hook is called once per object and save, even if another hook changes the object afterwards.
// If A's hook changes B, the first round calls A, the second B, and the third finds nothing new.
void ObjectContext::runWillSave() {
    std::unordered_set<const StoredObject*> done;
    // Each round calls the hook of the objects that the previous round changed, until none is new.
    for (int round = 0; round < 64; ++round) {
        // Hooks may insert, change or delete objects, which would invalidate iterators into the
        // three lists, so the round works on its own copy.
        std::vector<std::shared_ptr<StoredObject>> due;
        const auto collect = [&](const auto& objects) {
            for (const auto& object : objects) {
                if (done.insert(object.get()).second) due.push_back(object);
            }
        };
        collect(inserted_);
        collect(updated_);
        collect(deleted_);
        if (due.empty()) return;
        for (const auto& object : due) {
            object->willSave();
        }
    }
}

// If writing fails, the lists, states and change marks stay as they were, and save can be called
// again.
Result<> ObjectContext::save() {
    if (!hasChanges()) return {};
    runWillSave();
    // Copied after the hooks have run, so that what they changed is saved as well.
    std::vector<std::shared_ptr<StoredObject>> inserted = inserted_;
    std::vector<std::shared_ptr<StoredObject>> updated;
    for (const auto& object : updated_) {
        // An object without changed columns would give an UPDATE with nothing to set.
        if (object->changedColumns_ > 0) updated.push_back(object);
    }
    std::vector<std::shared_ptr<StoredObject>> deleted = deleted_;
    if (const auto written = write(inserted, updated, deleted); !written) return written;

    for (const auto& object : inserted) {
        object->state_ = StoredObject::State::saved;
    }
    for (const auto& object : updated) {
        object->changed_.assign(object->changed_.size(), false);
        object->changedColumns_ = 0;
    }
    for (const auto& object : deleted) {
        // Without this the registry would still lead to the deleted object as long as someone
        // holds it.
        registry_.erase(object->id_);
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    pendingCounts_.assign(pendingCounts_.size(), 0);
    // The lists are cleared by now, so observers find the context without the changes just saved.
    // The copies are moved into the report, as nothing below needs them.
    if (!inserted.empty() || !updated.empty() || !deleted.empty()) {
        NotificationCenter::defaultCenter().post(
            didSaveNotification, this, SaveReport{std::move(inserted), std::move(updated), std::move(deleted)});
    }
    return {};
}

// An exception from any statement leaves through the transaction, which rolls back, so the file
// takes either the whole save or none of it.
Result<> ObjectContext::write(const std::vector<std::shared_ptr<StoredObject>>& inserted,
                              const std::vector<std::shared_ptr<StoredObject>>& updated,
                              const std::vector<std::shared_ptr<StoredObject>>& deleted) {
    try {
        StoreTransaction transaction(store_->database);
        for (const auto& object : deleted) {
            const Entity& entity = object->entity();
            SQLite::Statement& removal =
                store_->statement("DELETE FROM " + sqlName(entity.name()) + " WHERE \"Z_PK\" = ?");
            removal.bind(1, static_cast<std::int64_t>(object->id_.row));
            removal.exec();
            // Works on the file directly and so also reaches rows that point to the deleted one
            // but are not loaded. The link column and its place column become NULL together, as in
            // deleteObject.
            for (const Entity::ToMany& toMany : entity.toManyRelationships()) {
                const Entity& destination = model_->entities()[toMany.destination];
                const std::string inverse = sqlName(destination.columns()[toMany.inverseColumn].name);
                std::string assignments = inverse + " = NULL";
                if (const auto place = destination.placeColumn(toMany.inverseColumn)) {
                    assignments += ", " + sqlName(destination.columns()[*place].name) + " = NULL";
                }
                SQLite::Statement& unlink = store_->statement("UPDATE " + sqlName(destination.name()) + " SET " +
                                                              assignments + " WHERE " + inverse + " = ?");
                unlink.bind(1, static_cast<std::int64_t>(object->id_.row));
                unlink.exec();
            }
        }
        for (const auto& object : inserted) {
            const Entity& entity = object->entity();
            SQLite::Statement& insertion = store_->statement(insertSql_[entity.index()]);
            insertion.bind(1, static_cast<std::int64_t>(object->id_.row));
            for (std::size_t index = 0; index < object->values_.size(); ++index) {
                // Parameter 1 is the row number, so the value at index 0 goes to parameter 2.
                bindValue(insertion, static_cast<int>(index + 2), object->values_[index]);
            }
            insertion.exec();
        }
        for (const auto& object : updated) {
            const Entity& entity = object->entity();
            // Names just the changed columns, so what other connections wrote to the rest of the
            // row is kept. If the second and third of columns A, B and C changed, the text is SET
            // "B" = ?, "C" = ?, and the row number is bound as parameter 3.
            std::string sql = "UPDATE " + sqlName(entity.name()) + " SET ";
            std::vector<std::size_t> columns;
            for (std::size_t index = 0; index < object->changed_.size(); ++index) {
                if (!object->changed_[index]) continue;
                sql += (columns.empty() ? "" : ", ") + sqlName(entity.columns()[index].name) + " = ?";
                columns.push_back(index);
            }
            // The text depends on which columns changed, so each combination is prepared and
            // cached separately.
            SQLite::Statement& update = store_->statement(sql + " WHERE \"Z_PK\" = ?");
            int position = 1;
            for (const std::size_t column : columns) {
                bindValue(update, position++, object->values_[column]);
            }
            update.bind(position, static_cast<std::int64_t>(object->id_.row));
            update.exec();
        }
        transaction.commit();
        return {};
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    }
}

// Changes rows without loading them and returns the ids of those it touched. Loaded objects keep
// their old values until refreshObjects is called.
Result<std::vector<ObjectId>> ObjectContext::executeBatchUpdate(const BatchUpdateRequest& request) {
    const Entity* entity = model_->entity(request.entityName);
    if (!entity) return Failure(storeError(ObjectStoreErrorCode::failed, "No entity is named " + request.entityName));
    std::string sql = "UPDATE " + sqlName(entity->name()) + " SET ";
    std::vector<AttributeValue> bindings;
    for (std::size_t index = 0; index < request.propertiesToUpdate.size(); ++index) {
        const auto& [key, expression] = request.propertiesToUpdate[index];
        sql += (index == 0 ? "" : ", ") + sqlName(entity->columns()[entity->requiredColumn(key)].name) + " = ";
        // An expression with a key adds to a column's present value within SQL; one without sets a
        // fixed value. Either way one value joins bindings, ahead of those of the predicate, which
        // matches the order of the placeholders.
        if (expression.key) {
            sql += sqlName(entity->columns()[entity->requiredColumn(*expression.key)].name) + " + ?";
            bindings.emplace_back(expression.addend);
        } else {
            sql += "?";
            bindings.push_back(expression.value);
        }
    }
    if (request.predicate) {
        sql += " WHERE ";
        request.predicate->appendSql(*entity, sql, bindings);
    }
    sql += " RETURNING \"Z_PK\"";
    std::vector<ObjectId> changed;
    try {
        StoreTransaction transaction(store_->database);
        // The mark is looked up under the same write lock as the update, so two processes cannot
        // both find it missing and both do the work. The key's presence counts, not its value; the
        // early return rolls back an empty transaction and gives no ids.
        if (request.unlessMetadata) {
            SQLite::Statement& done = store_->statement("SELECT 1 FROM Z_METADATA WHERE key = ?");
            const FinishedAtEnd finished(done);
            done.bind(1, *request.unlessMetadata);
            if (done.executeStep()) return changed;
        }
        // Without properties the SQL built above has an empty SET and must not be prepared; such a
        // request writes metadata alone.
        if (!request.propertiesToUpdate.empty()) {
            SQLite::Statement update(store_->database, sql);
            for (std::size_t index = 0; index < bindings.size(); ++index) {
                bindValue(update, static_cast<int>(index + 1), bindings[index]);
            }
            // Stepped to the end to collect each id. The statement is finalised with this block,
            // because SQLite refuses to commit while a write is still in progress.
            while (update.executeStep()) {
                changed.push_back({entity, update.getColumn(0).getInt64()});
            }
        }
        // Written in the same transaction as the rows, so a mark that the work is done never
        // stands without the work.
        for (const auto& [key, value] : request.metadata) {
            SQLite::Statement& write = store_->statement(
                "INSERT INTO Z_METADATA (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = "
                "excluded.value");
            write.bindNoCopy(1, key);
            write.bindNoCopy(2, value);
            write.exec();
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return Failure(storeError(exception));
    }
    return changed;
}

// Inserted objects are passed over because they have no row yet, and ids that are not loaded need
// nothing. If the row has gone, the object keeps its values.
void ObjectContext::refreshObjects(const std::vector<ObjectId>& ids) {
    for (const ObjectId& id : ids) {
        const auto object = registered(id);
        if (!object || object->isInserted()) continue;
        try {
            SQLite::Statement& statement = store_->statement(selectFrom(*id.entity) + " WHERE \"Z_PK\" = ?");
            const FinishedAtEnd finished(statement);
            statement.bind(1, static_cast<std::int64_t>(id.row));
            if (!statement.executeStep()) continue;
            auto values = readRow(statement, *id.entity, 1);
            for (std::size_t index = 0; index < values.size(); ++index) {
                // Unsaved changes win over the file, column by column; the next save writes them.
                if (!object->changed_[index]) object->values_[index] = std::move(values[index]);
            }
        } catch (const SQLite::Exception&) {
            // The object keeps the values it had.
        }
    }
}

// A missing key, a NULL value and a failed read all give nullopt.
std::optional<std::string> ObjectContext::metadata(std::string_view key) {
    try {
        SQLite::Statement& statement = store_->statement("SELECT value FROM Z_METADATA WHERE key = ?");
        const FinishedAtEnd finished(statement);
        statement.bind(1, std::string(key));
        if (statement.executeStep() && !statement.getColumn(0).isNull()) return statement.getColumn(0).getString();
    } catch (const SQLite::Exception&) {
        // Read as absent.
    }
    return std::nullopt;
}

// Goes through the batch update with no properties, so just the metadata row is written. The
// entity name serves only to pass the lookup there; none of that entity's rows is touched.
Result<> ObjectContext::setMetadata(std::string_view key, std::string_view value) {
    BatchUpdateRequest request(model_->entities().empty() ? std::string() : model_->entities().front().name());
    request.metadata.emplace(key, value);
    const auto written = executeBatchUpdate(request);
    if (!written) return Failure(written.error());
    return {};
}

}  // namespace platform
