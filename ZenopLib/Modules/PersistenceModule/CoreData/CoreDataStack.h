#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <Platform/ObjectStore/ObjectContext.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

using ManagedObjects = std::vector<std::shared_ptr<StoredObject>>;

/// The library's one object context, over the store that `CoreDataStackBuilder` opened, with the operations that the
/// host may call on it. Main queue, like everything that touches the context. A host may derive it and override its
/// operations, which also call each other through the overrides.
class CoreDataStack {
public:
    explicit CoreDataStack(std::shared_ptr<ObjectContext> context);
    virtual ~CoreDataStack() = default;

    const std::shared_ptr<ObjectContext>& context() const { return context_; }

    /// The store keeps nothing across launches: the file could not be used.
    bool isThrowAway() const { return context_->isInMemory(); }

    /// Nothing when the fetch fails, which is logged.
    virtual std::optional<ManagedObjects> fetch(const FetchRequest& request);

    /// Deletes what the request finds, without saving. False when the fetch fails.
    virtual bool deleteObjects(const FetchRequest& request);
    virtual bool deleteAllInstances(std::string_view entityName);

    /// Every object of every entity, and saves. Failures are only logged.
    virtual void deleteAll();

    /// Saves even without changes. A failure is logged, and the changes stay.
    virtual bool saveContext();

private:
    std::shared_ptr<ObjectContext> context_;
};

}  // namespace zenop
