/*
 * Keeps one list for the whole process that pairs each watched object with a shared observer.
 * Subscribing and unsubscribing both find that observer through of() and change its handlers by
 * token. A save in the object's context then reaches contextDidSave(), which calls the handlers.
 * The list and the handler maps have no lock, so all of this must stay on one thread.
 */
#include <Velumo/Components/ManagedObjectObserver.h>

#include <algorithm>
#include <vector>

#include <Platform/Core/Values/Uuid.h>
#include <Platform/ObjectStore/ObjectContext.h>
#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Kit/MainQueue.h>

namespace velumo {
namespace {

/// The observers, each held while its object lives: the object's own record of them.
struct Attached {
    std::weak_ptr<const platform::StoredObject> object;
    std::shared_ptr<ManagedObjectObserver> observer;
};

std::vector<Attached>& attached() {
    static std::vector<Attached> observers;
    return observers;
}

}  // namespace

ManagedObjectObserver::ManagedObjectObserver(const platform::StoredObject& managedObject)
    : managedObjectId_(managedObject.objectId()) {
    const auto context = managedObject.context();
    if (!context) fatalError("A stored object without a context cannot be observed");
    // The callback holds a bare `this`, so it must not outlive the observer, which keeps the
    // subscription in saves_.
    saves_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::ObjectContext::didSaveNotification, context.get(),
        [this](const platform::Notification& notification) { contextDidSave(notification); });
}

void ManagedObjectObserver::contextDidSave(const platform::Notification& notification) {
    const auto* report = notification.objectAs<platform::ObjectContext::SaveReport>();
    if (!report) return;
    // Matches by object id, not by pointer, and skips null entries; the result is the instance
    // that the save listed.
    auto find = [this](const std::vector<std::shared_ptr<platform::StoredObject>>& objects) {
        const auto found = std::ranges::find_if(
            objects, [this](const auto& object) { return object && object->objectId() == managedObjectId_; });
        return found == objects.end() ? nullptr : *found;
    };
    std::optional<ManagedObjectChangeType> change;
    if (auto updated = find(report->updated)) {
        change = ManagedObjectChangeType::updated(std::move(updated));
    } else if (find(report->deleted)) {
        change = ManagedObjectChangeType::deleted();
    }
    if (!change) return;
    // A subscriber may subscribe or leave: tell those of now, each that is still there.
    const auto observers = observers_;
    for (const auto& [token, handler] : observers) {
        // If one handler removes a later token, that token is still in the copy but is skipped
        // here. A handler added during the loop is not in the copy and first hears the next save.
        // Calling the copy also keeps a handler alive while it removes itself.
        if (observers_.contains(token)) handler(*change);
    }
}

std::shared_ptr<ManagedObjectObserver> ManagedObjectObserver::of(const platform::StoredObject& managedObject) {
    auto& all = attached();
    // Entries leave the list only here, so the entry of a destroyed object stays until the next
    // call, for whichever object that is.
    std::erase_if(all, [](const Attached& entry) { return entry.object.expired(); });
    // Works only for an object that a shared_ptr already owns.
    const auto self = managedObject.shared_from_this();
    for (const Attached& entry : all) {
        if (entry.object.lock() == self) return entry.observer;
    }
    auto observer = std::make_shared<ManagedObjectObserver>(managedObject);
    all.push_back({self, observer});
    return observer;
}

std::string addObserver(const platform::StoredObject& managedObject, QObject* owner,
                        ManagedObjectObserver::Handler handler) {
    const auto observer = ManagedObjectObserver::of(managedObject);
    std::string token = platform::Uuid::random().toString();
    observer->observers_[token] = std::move(handler);
    // The owner's going ends the subscription, and keeps the observer until then.
    DeallocObserver::onObjectDealloc(owner, [observer, token] { observer->observers_.erase(token); });
    return token;
}

// Goes through of(), so an object without an observer gets one first, and the erase then finds
// nothing.
void removeObserver(const platform::StoredObject& managedObject, const std::string& token) {
    ManagedObjectObserver::of(managedObject)->observers_.erase(token);
}

}  // namespace velumo
