#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

/// Values by key up to a total cost; those that were not used for longest go first. Any thread.
template <class T>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity) {}

    std::optional<T> find(const std::string& key) {
        const std::lock_guard lock(mutex_);
        const auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        entries_.splice(entries_.end(), entries_, found->second);
        return found->second->value;
    }

    void set(const std::string& key, T value, std::size_t cost) {
        const std::lock_guard lock(mutex_);
        remove(key);
        if (cost > capacity_) return;
        index_[key] = entries_.insert(entries_.end(), {key, std::move(value), cost});
        totalCost_ += cost;
        while (totalCost_ > capacity_) {
            remove(entries_.front().key);
        }
    }

    void erase(const std::string& key) {
        const std::lock_guard lock(mutex_);
        remove(key);
    }

private:
    struct Entry {
        std::string key;
        T value;
        std::size_t cost;
    };

    void remove(const std::string& key) {
        const auto node = index_.extract(key);
        if (!node) return;
        totalCost_ -= node.mapped()->cost;
        entries_.erase(node.mapped());
    }

    const std::size_t capacity_;
    std::mutex mutex_;
    std::list<Entry> entries_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
    std::size_t totalCost_ = 0;
};

}  // namespace platform
