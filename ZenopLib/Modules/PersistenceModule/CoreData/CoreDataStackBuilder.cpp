/*
 * Turns a model file and an optional store file into a ready stack. The build loads the model,
 * ties the registered classes and partial indexes to it before any store opens, then tries the
 * SQLite file and, failing that, a store in memory. Both attempts use the same model and options.
 */
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>

#include <dlfcn.h>

#include <Platform/Core/Environment/Directories.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

namespace zenop {
namespace {

/// The folder of the library's own file, where its resources lie.
std::optional<Path> libraryFolder() {
    // dladdr finds the loaded module that contains this function's own address. That is the
    // library's file when it is a shared one, and the program's when the library is linked in
    // statically.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 || !info.dli_fname) return std::nullopt;
    return Path(info.dli_fname).parent_path();
}

StoreOptions storeOptionsFrom(const std::optional<Dictionary>& options) {
    // Without a dictionary, or with a value that is no flag, an option counts as off.
    const auto isOn = [&](std::string_view key) { return options && (*options)[key].flag().value_or(false); };
    return {.addsMissingSchema =
                isOn(ZNLMigratePersistentStoresAutomaticallyOption) && isOn(ZNLInferMappingModelAutomaticallyOption)};
}

/// Removes the file and what SQLite keeps beside it.
Result<> removeStoreFiles(const Path& file) {
    // The empty suffix stands for the database itself. A file that does not exist is no error for
    // remove, so a store without journals passes; the first real failure ends the loop with the
    // later files still in place.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code failure;
        std::filesystem::remove(file.string() + suffix, failure);
        if (failure) return Failure(Error::posix(failure.value(), "remove " + file.string() + suffix));
    }
    return {};
}

bool isDamaged(const Error& error) {
    return error.domain() == objectStoreErrorDomain && error.code() == static_cast<int>(ObjectStoreErrorCode::damaged);
}

}  // namespace

CoreDataStackBuilder CoreDataStackBuilder::makeDefaultBuilder() {
    CoreDataStackBuilder builder;
    // Without the model file modelUrl stays empty, and the failure shows only in build, whose
    // message then ends in "nil".
    if (const auto folder = libraryFolder(); folder && std::filesystem::exists(*folder / "ZenopModel.mom")) {
        builder.modelUrl = *folder / "ZenopModel.mom";
    }
    builder.persistentStoreUrl = Directories::path(Directory::applicationSupport) / "Zenop.sqlite";
    builder.storeOptions = Dictionary{{std::string(ZNLMigratePersistentStoresAutomaticallyOption), true},
                                      {std::string(ZNLInferMappingModelAutomaticallyOption), true}};
    return builder;
}

Result<std::shared_ptr<CoreDataStack>> CoreDataStackBuilder::build() const {
    const auto modelError = [&] {
        return Failure(Error::described(CoreDataStackBuilderErrorDomain, 1,
                                        "Failed to load model at URL: " + (modelUrl ? modelUrl->string() : "nil")));
    };
    if (!modelUrl) return modelError();
    auto model = ObjectModel::load(*modelUrl);
    if (!model) return modelError();
    applyEntityClasses(**model);
    const std::shared_ptr<const ObjectModel> loaded = *model;
    const StoreOptions options = storeOptionsFrom(storeOptions);

    const auto throwAway = [&]() -> Result<std::shared_ptr<CoreDataStack>> {
        auto context = ObjectContext::open(loaded, std::nullopt, options);
        if (!context) return Failure(context.error());
        return std::make_shared<CoreDataStack>(std::move(*context));
    };
    // Having no store file is a valid choice, not a failure, so this way into memory logs no
    // warning.
    if (!persistentStoreUrl) return throwAway();

    const auto sqlite = [&]() -> Result<std::shared_ptr<ObjectContext>> {
        if (const auto created = createDirectory(persistentStoreUrl->parent_path()); !created) {
            return Failure(created.error());
        }
        auto context = ObjectContext::open(loaded, *persistentStoreUrl, options);
        // A successful open leaves here as well, so the removal below is reached only by a damaged
        // file with the deletion flag set.
        if (context || !shouldDeleteDatabaseFileOnMigrationFailure || !isDamaged(context.error())) return context;
        if (const auto removed = removeStoreFiles(*persistentStoreUrl); !removed) return Failure(removed.error());
        // The second attempt is the last: if the fresh file does not open either, its error goes
        // to the fallback below.
        return ObjectContext::open(loaded, *persistentStoreUrl, options);
    };
    auto context = sqlite();
    if (context) return std::make_shared<CoreDataStack>(std::move(*context));
    ZNL_APP_LOG(warning, "Failed building SQL Lite Coordinator with error: {}. Falling back to In Memory coordinator",
                context.error().localizedDescription());
    return throwAway();
}

}  // namespace zenop
