#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <Platform/ObjectStore/Predicate.h>
#include <Platform/ObjectStore/StoredObject.h>

namespace platform {

inline constexpr std::string_view objectStoreErrorDomain = "platform.objectStore";

enum class ObjectStoreErrorCode {
    /// The file is no store, is corrupt, or holds a schema that cannot be brought to the model.
    damaged = 1,
    /// The file is fine but cannot be used now: locked, not permitted, disk full.
    unavailable = 2,
    /// A statement failed.
    failed = 3,
};

struct StoreOptions {
    /// Adds the tables, columns and indexes that an older file lacks. Without it such a file is `damaged`.
    bool addsMissingSchema = true;
};

/// One store and the objects of it that are in use: a unit of work over an SQLite file, or over memory. Belongs to the
/// thread that opened it.
///
/// Fetches and counts see the unsaved inserts, changes and deletions of the context. A save writes all of them in one
/// transaction, so that a process that dies meanwhile leaves the file as it was before or after. The files are
/// readable by their owner only.
class ObjectContext : public std::enable_shared_from_this<ObjectContext> {
public:
    /// Posted on the default centre after each save that wrote something, with the context as the sender and a
    /// `SaveReport` as the object.
    static constexpr std::string_view didSaveNotification = "platform.objectContext.didSave";

    struct SaveReport {
        std::vector<std::shared_ptr<StoredObject>> inserted;
        std::vector<std::shared_ptr<StoredObject>> updated;
        std::vector<std::shared_ptr<StoredObject>> deleted;
    };

    /// Opens the file, creating it and its tables when need be; without a file, a store in memory.
    static Result<std::shared_ptr<ObjectContext>> open(std::shared_ptr<const ObjectModel> model,
                                                       std::optional<Path> file, StoreOptions options = {});

    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;
    ~ObjectContext();

    const ObjectModel& model() const { return *model_; }
    const std::optional<Path>& file() const { return file_; }
    bool isInMemory() const { return !file_; }

    /// A new object with the entity's initial values, saved by the next save.
    std::shared_ptr<StoredObject> insertObject(std::string_view entityName);

    template <class T>
    std::shared_ptr<T> insert(std::string_view entityName) {
        return std::dynamic_pointer_cast<T>(insertObject(entityName));
    }

    /// Deleted by the next save. Objects that point to it then point to nothing.
    void deleteObject(const std::shared_ptr<StoredObject>& object);

    Result<std::vector<std::shared_ptr<StoredObject>>> fetch(const FetchRequest& request);
    Result<std::size_t> count(const FetchRequest& request);

    /// How the store searches for the saved rows of a fetch: SQLite's query plan, one step a line.
    Result<std::string> queryPlan(const FetchRequest& request);

    template <class T>
    Result<std::vector<std::shared_ptr<T>>> fetchAs(const FetchRequest& request) {
        auto objects = fetch(request);
        if (!objects) return Failure(objects.error());
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(objects->size());
        for (auto& object : *objects) {
            if (auto cast = std::dynamic_pointer_cast<T>(object)) typed.push_back(std::move(cast));
        }
        return typed;
    }

    /// The object of that identifier, loading it when need be; null when there is none or it is deleted.
    std::shared_ptr<StoredObject> object(ObjectId id);

    bool hasChanges() const;

    /// Writes every change. On failure nothing is written and the changes stay.
    Result<> save();

    /// Runs the update in the store, together with the request's metadata, and gives the rows that it changed. Loaded
    /// objects keep their values until `refreshObjects`.
    Result<std::vector<ObjectId>> executeBatchUpdate(const BatchUpdateRequest& request);

    /// Reads the stored values of those objects that are loaded, except the values that they have changed.
    void refreshObjects(const std::vector<ObjectId>& ids);

    /// Kept beside the entities and untouched by their changes.
    std::optional<std::string> metadata(std::string_view key);
    Result<> setMetadata(std::string_view key, std::string_view value);

    struct Store;

private:
    friend class StoredObject;

    ObjectContext(std::shared_ptr<const ObjectModel> model, std::optional<Path> file, std::unique_ptr<Store> store);

    void didChange(StoredObject& object);
    std::int64_t nextPlace(const Entity& entity, std::size_t placeColumn);
    std::shared_ptr<StoredObject> registered(ObjectId id) const;
    std::shared_ptr<StoredObject> materialise(const Entity& entity, std::int64_t row,
                                              std::vector<AttributeValue> values);
    bool hasPendingChanges(const Entity& entity) const;
    const std::string& selectFrom(const Entity& entity) const;

    /// The statement of a fetch and the values it binds; the sort columns go to `sortColumns` when given.
    std::string fetchSql(const FetchRequest& request, const Entity& entity, std::vector<AttributeValue>& bindings,
                         std::vector<std::size_t>* sortColumns);
    std::size_t pendingCount(const Entity& entity) const;
    void runWillSave();
    Result<> write(const std::vector<std::shared_ptr<StoredObject>>& inserted,
                   const std::vector<std::shared_ptr<StoredObject>>& updated,
                   const std::vector<std::shared_ptr<StoredObject>>& deleted);

    std::shared_ptr<const ObjectModel> model_;
    std::optional<Path> file_;
    std::unique_ptr<Store> store_;
    std::unordered_map<ObjectId, std::weak_ptr<StoredObject>> registry_;
    std::vector<std::shared_ptr<StoredObject>> inserted_;
    std::unordered_set<std::shared_ptr<StoredObject>> updated_;
    std::vector<std::shared_ptr<StoredObject>> deleted_;
    std::map<std::pair<std::size_t, std::size_t>, std::int64_t> nextPlaces_;
    std::vector<std::int64_t> nextRows_;
    /// By entity: the inserted, updated and deleted objects.
    std::vector<std::size_t> pendingCounts_;
    std::size_t purgeThreshold_ = 1024;
    // By entity: the statements that read and insert whole rows.
    std::vector<std::string> selectSql_;
    std::vector<std::string> insertSql_;
};

}  // namespace platform
