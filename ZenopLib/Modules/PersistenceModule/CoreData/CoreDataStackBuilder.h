#pragma once

#include <memory>
#include <optional>

#include <Platform/Core/Files/Files.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStack.h>

namespace zenop {

inline constexpr std::string_view CoreDataStackBuilderErrorDomain = "CoreDataStackBuilder";

// The keys of `storeOptions`. The store brings an older file up to the model only when both are true.
inline constexpr std::string_view ZNLMigratePersistentStoresAutomaticallyOption =
    "migratePersistentStoresAutomatically";
inline constexpr std::string_view ZNLInferMappingModelAutomaticallyOption = "inferMappingModelAutomatically";

/// Finds the model and the store file, opens the store, and falls back to one in memory when the file cannot be used.
/// A plain value; `build` may run more than once, on any thread that then owns the stack.
struct CoreDataStackBuilder {
    /// "ZenopModel.mom" beside the library, "Zenop.sqlite" in Application Support, both store options on.
    static CoreDataStackBuilder makeDefaultBuilder();

    /// Fails only when the model cannot be loaded (domain `CoreDataStackBuilder`, code 1) or not even a store in
    /// memory opens.
    ///
    /// A file that is no store, is corrupt or cannot be brought to the model is deleted with its journal files when
    /// `shouldDeleteDatabaseFileOnMigrationFailure` is set, and a new one made. A file that is only unavailable
    /// (locked, not permitted, disk full) is always kept, and the stack then runs on a store in memory.
    Result<std::shared_ptr<CoreDataStack>> build() const;

    std::optional<Path> modelUrl;
    std::optional<Path> persistentStoreUrl;
    std::optional<Dictionary> storeOptions;
    bool shouldDeleteDatabaseFileOnMigrationFailure = false;
};

}  // namespace zenop
