#pragma once

// Hears of the saves that change or delete one stored object, on behalf of owners whose going ends their part. One
// observer serves each watched object for as long as the object lives, and as long as an owner still refers to it.
// Main thread only, like the contexts of the views.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QObject>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/ObjectStore/StoredObject.h>

namespace velumo {

struct ManagedObjectChangeType {
    enum class Kind { updated, deleted };

    Kind kind = Kind::updated;
    /// The object as the save listed it; only for `updated`.
    std::shared_ptr<platform::StoredObject> managedObject;

    static ManagedObjectChangeType updated(std::shared_ptr<platform::StoredObject> object) {
        return {Kind::updated, std::move(object)};
    }
    static ManagedObjectChangeType deleted() { return {Kind::deleted, nullptr}; }
};

class ManagedObjectObserver {
public:
    using Handler = std::function<void(const ManagedObjectChangeType&)>;

    /// Hears the saves of the context that the object belongs to now.
    explicit ManagedObjectObserver(const platform::StoredObject& managedObject);

    platform::ObjectId managedObjectId() const { return managedObjectId_; }
    std::size_t observerCount() const { return observers_.size(); }

    /// Tells every subscriber of an update of the watched object, or else of its deletion; an object both updated and
    /// deleted by one save counts as updated.
    void contextDidSave(const platform::Notification& notification);

    /// The observer of the object, made on first use.
    static std::shared_ptr<ManagedObjectObserver> of(const platform::StoredObject& managedObject);

private:
    friend std::string addObserver(const platform::StoredObject&, QObject*, Handler);
    friend void removeObserver(const platform::StoredObject&, const std::string&);

    platform::ObjectId managedObjectId_;
    std::map<std::string, Handler> observers_;
    platform::Subscription saves_;
};

/// Subscribes `handler` to the changes of `managedObject` until the token is removed or `owner` is destroyed.
std::string addObserver(const platform::StoredObject& managedObject, QObject* owner,
                        ManagedObjectObserver::Handler handler);

/// Ends the subscription of the token; an unknown token changes nothing.
void removeObserver(const platform::StoredObject& managedObject, const std::string& token);

}  // namespace velumo
