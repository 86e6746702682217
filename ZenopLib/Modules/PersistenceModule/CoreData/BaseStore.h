#pragma once

#include <memory>
#include <vector>

#include <Platform/ObjectStore/ObjectContext.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

namespace zenop {

namespace detail {

/// Logs a failed fetch or count, which then gives no rows.
void logStoreFailure(const FetchRequest& request, const Error& error);

/// Saves when there are changes; a failure raises "ZNLInternalInconsistencyException".
void saveContextOrRaise(ObjectContext& context);

}  // namespace detail

/// The typed store of one entity class, on the context it was made with. Main queue. It keeps nothing else and caches
/// nothing; entity stores derive from it and add their queries.
template <class EntityClass>
class BaseStore {
public:
    explicit BaseStore(std::shared_ptr<ObjectContext> context) : context_(std::move(context)) {}
    virtual ~BaseStore() = default;

    const std::shared_ptr<ObjectContext>& context() const { return context_; }

    /// Inserted, not saved.
    virtual std::shared_ptr<EntityClass> newObject() {
        return context_->insert<EntityClass>(entityName<EntityClass>());
    }

    virtual void deleteObject(const std::shared_ptr<EntityClass>& object) { context_->deleteObject(object); }

    virtual void deleteObjects(const std::vector<std::shared_ptr<EntityClass>>& objects) {
        for (const auto& object : objects) {
            deleteObject(object);
        }
    }

    virtual std::vector<std::shared_ptr<EntityClass>> allObjects() { return fetch(newFetchRequest()); }

    /// A failure is logged and gives no rows.
    virtual std::vector<std::shared_ptr<EntityClass>> fetch(const FetchRequest& request) {
        auto objects = context_->fetchAs<EntityClass>(request);
        if (!objects) {
            detail::logStoreFailure(request, objects.error());
            return {};
        }
        return std::move(*objects);
    }

    /// A failure is logged and gives 0.
    virtual std::size_t count(const FetchRequest& request) {
        const auto count = context_->count(request);
        if (!count) {
            detail::logStoreFailure(request, count.error());
            return 0;
        }
        return *count;
    }

    /// Saves the context, whoever changed it, when it has changes.
    virtual void save() { detail::saveContextOrRaise(*context_); }

    virtual FetchRequest newFetchRequest() { return FetchRequest(entityName<EntityClass>()); }

private:
    std::shared_ptr<ObjectContext> context_;
};

}  // namespace zenop
