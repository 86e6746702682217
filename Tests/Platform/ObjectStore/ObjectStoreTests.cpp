/*
 * Tests the object store through contexts that are opened, changed, saved and opened again on one
 * file, so that what a test reads back comes from disk. Fetches must give the same answer before a
 * save, when changes exist in memory, and after it, when SQLite evaluates them. Other tests work
 * on the file from outside: a second SQLite connection locks or changes it, and a helper program
 * is killed in mid-save or closes the store while it is open here. The fixture's helpers insert
 * receipts and fetch them by number, which gives each expectation a fixed order.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Platform/ObjectStore/StoreModel.h>
#include <Tests/Support/TestSupport.h>

// POSIX leaves it to the program to declare this. The child process gets it as its environment.
extern char** environ;

namespace tests {
namespace {

using namespace platform;
using testing::ElementsAre;

using Objects = std::vector<std::shared_ptr<StoredObject>>;

// Reduces a result to its receipt numbers in order, so that an expectation checks both rows and
// sorting. A missing number shows as "-".
std::vector<std::string> numbers(const Objects& objects) {
    std::vector<std::string> texts;
    for (const auto& object : objects) {
        texts.push_back(object->text("number").value_or("-"));
    }
    return texts;
}

class ObjectStoreTest : public testing::Test {
protected:
    // Each call makes a new context on the same file. A second one beside the first shares no
    // objects with it and sees just what was saved.
    std::shared_ptr<ObjectContext> open(StoreOptions options = {}) {
        return valueOf(ObjectContext::open(shopModel(), file, options));
    }

    // Sets the count even when none is given, so these receipts have 0 and not the model's default
    // of 7.
    std::shared_ptr<StoredObject> receipt(ObjectContext& context, std::string number, std::int64_t count = 0) {
        auto object = context.insertObject("Receipt");
        object->setValue("number", std::move(number));
        object->setValue("count", count);
        return object;
    }

    Objects fetch(ObjectContext& context, std::optional<Predicate> predicate = std::nullopt,
                  std::vector<SortDescriptor> sort = {{"number"}}, std::optional<std::size_t> limit = std::nullopt) {
        FetchRequest request("Receipt");
        request.predicate = std::move(predicate);
        request.sortDescriptors = std::move(sort);
        request.fetchLimit = limit;
        return valueOf(context.fetch(request));
    }

    const Path file = Path(testDirectory()) / "Store.sqlite";
};

TEST_F(ObjectStoreTest, KeepsEveryTypeOfValueAcrossReopeningInAnOwnerOnlyFile) {
    const Uuid token = uuid("A1B2C3D4-0000-4000-8000-00000000000E");
    {
        auto context = open();
        auto object = context->insertObject("Receipt");
        // Nothing has set these two yet, so they show the defaults of the model.
        EXPECT_EQ(object->integer("count"), 7);
        EXPECT_FALSE(object->flag("paid"));
        object->setValue("number", std::string("R-1"));
        // More than 32 bits can hold, to catch a narrower integer on the way to the file and back.
        object->setValue("serial", std::int64_t{1} << 40);
        object->setValue("paid", true);
        object->setValue("issued", date("2026-03-01T09:15:00Z"));
        object->setValue("total", decimal("12.05"));
        object->setValue("token", token);
        valueOf(context->save());
    }
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The file must be readable and writable for its owner and closed to group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600U);

    auto context = open();
    const Objects objects = fetch(*context);
    ASSERT_EQ(objects.size(), 1U);
    const auto& object = *objects.front();
    EXPECT_EQ(object.text("number"), "R-1");
    EXPECT_EQ(object.integer("serial"), std::int64_t{1} << 40);
    EXPECT_TRUE(object.flag("paid"));
    EXPECT_EQ(object.date("issued"), date("2026-03-01T09:15:00Z"));
    EXPECT_EQ(object.decimal("total"), decimal("12.05"));
    EXPECT_EQ(object.uuid("token"), token);
    // Fetching and reading values must not mark an object as changed.
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ObjectStoreTest, FetchesAndCountsSeeUnsavedInsertsChangesAndDeletions) {
    auto context = open();
    for (const auto* number : {"b", "d", "f", "h"}) {
        receipt(*context, number, 1);
    }
    valueOf(context->save());
    // Sorted by number, so the places 0 to 3 are b, d, f and h.
    const Objects stored = fetch(*context);
    stored[0]->setValue("count", std::int64_t{5});    // b leaves the predicate's rows
    stored[1]->setValue("number", std::string("a"));  // d moves to the front
    context->deleteObject(stored[2]);                 // f goes
    receipt(*context, "c", 1);                        // c comes
    receipt(*context, "z", 9);                        // z does not match

    // Neither the file nor memory alone can answer this: the file still has b, d and f with a
    // count of 1, and a and c are known to the context alone.
    const Predicate ones = Predicate::equal("count", std::int64_t{1});
    EXPECT_THAT(numbers(fetch(*context, ones)), ElementsAre("a", "c", "h"));
    // The limit has to count after the unsaved changes are merged. The first two rows of the file
    // in this order are h and f, but f is deleted, so c must move up.
    EXPECT_THAT(numbers(fetch(*context, ones, {{"number", false}}, 2)), ElementsAre("h", "c"));
    EXPECT_THAT(numbers(fetch(*context, !ones)), ElementsAre("b", "z"));
    EXPECT_EQ(valueOf(context->count([&] {
                  FetchRequest request("Receipt");
                  request.predicate = ones;
                  return request;
              }())),
              3U);

    valueOf(context->save());
    auto reopened = open();
    EXPECT_THAT(numbers(fetch(*reopened, ones)), ElementsAre("a", "c", "h"));
    // Four were stored, one went and two came.
    EXPECT_EQ(valueOf(reopened->count(FetchRequest("Receipt"))), 5U);
}

// Runs each predicate twice, first over unsaved objects and then over the saved rows, and expects
// the same numbers. The third receipt has no number and no total, so the treatment of null is
// compared as well.
TEST_F(ObjectStoreTest, PredicatesAgreeInTheStoreAndInMemory) {
    auto context = open();
    receipt(*context, "a", 1)->setValue("total", decimal("3.5"));
    receipt(*context, "b", 2);
    auto empty = context->insertObject("Receipt");
    const std::vector<Predicate> predicates = {
        Predicate::equal("number", std::monostate()),
        Predicate::notEqual("number", std::monostate()),
        Predicate::compare("count", Predicate::Operator::greaterOrEqual, std::int64_t{2}),
        Predicate::compare("number", Predicate::Operator::less, std::string("b")),
        !Predicate::compare("number", Predicate::Operator::less, std::string("b")),
        Predicate::in("number", {std::string("b"), std::string("q"), std::monostate()}),
        Predicate::equal("total", decimal("3.5")) || Predicate::equal("paid", true),
        Predicate::equal("shop", nullptr) && Predicate::constant(true),
    };
    std::vector<std::vector<std::string>> unsaved;
    for (const Predicate& predicate : predicates) {
        unsaved.push_back(numbers(fetch(*context, predicate)));
    }
    valueOf(context->save());
    for (std::size_t index = 0; index < predicates.size(); ++index) {
        EXPECT_EQ(numbers(fetch(*context, predicates[index])), unsaved[index]) << "predicate " << index;
    }
    EXPECT_THAT(unsaved[0], ElementsAre("-"));
    // The negation includes the receipt without a number: comparing null gives false, and its
    // opposite is true. Plain SQL would give null for both and drop the row.
    EXPECT_THAT(unsaved[4], ElementsAre("-", "b"));
    // A null in the list does not match a missing number, so just b is found.
    EXPECT_THAT(unsaved[5], ElementsAre("b"));
}

TEST_F(ObjectStoreTest, DecimalsCompareAndSortByValueInTheStoreAsInMemory) {
    auto context = open();
    // As text these would sort wrongly, with "10" and "100.05" before "9.5", and as text neither
    // of the two is above "9.75". The receipt e has no total; it sorts first and matches no
    // comparison.
    for (const auto& [number, total] : {std::pair{"a", "9.5"}, {"b", "10"}, {"c", "-2.25"}, {"d", "100.05"}}) {
        receipt(*context, number)->setValue("total", decimal(total));
    }
    receipt(*context, "e");
    const auto above = Predicate::compare("total", Predicate::Operator::greater, decimal("9.75"));
    // Called before and after the save, so the first pass compares in memory and the second in the
    // store.
    const auto check = [&] {
        EXPECT_THAT(numbers(fetch(*context, std::nullopt, {{"total"}})), ElementsAre("e", "c", "a", "b", "d"));
        EXPECT_THAT(numbers(fetch(*context, std::nullopt, {{"total", false}}, 2)), ElementsAre("d", "b"));
        EXPECT_THAT(numbers(fetch(*context, above)), ElementsAre("b", "d"));
        FetchRequest counted("Receipt");
        counted.predicate = above;
        EXPECT_EQ(valueOf(context->count(counted)), 2U);
    };
    check();
    valueOf(context->save());
    check();
}

TEST_F(ObjectStoreTest, AnEqualValueIsNoChangeAndASaveWithoutChangesWritesNothing) {
    auto context = open();
    auto object = receipt(*context, "a", 3);
    valueOf(context->save());
    int saves = 0;
    // Listens to this context alone, so saves of other contexts would not be counted.
    const Subscription heard = NotificationCenter::defaultCenter().addObserver(
        ObjectContext::didSaveNotification, context.get(), [&](const Notification&) { ++saves; });

    // Both values are what the object already has, so the context must stay without changes and
    // the save must send no notification.
    object->setValue("number", std::string("a"));
    object->setValue("count", std::int64_t{3});
    EXPECT_FALSE(context->hasChanges());
    valueOf(context->save());
    EXPECT_EQ(saves, 0);

    object->setValue("count", std::int64_t{4});
    valueOf(context->save());
    EXPECT_EQ(saves, 1);
}

TEST_F(ObjectStoreTest, OrderedToManyRelationshipsFollowTheirInverseAndForgetADeletedDestination) {
    auto context = open();
    auto shop = context->insertObject("Shop");
    auto first = receipt(*context, "first");
    auto second = receipt(*context, "second");
    auto third = receipt(*context, "third");
    // Only the receipts' side is set; the shop's list must follow by itself, in the order of
    // linking and not of insertion.
    third->setDestination("shop", shop);
    first->setDestination("shop", shop);
    second->setDestination("shop", shop);
    EXPECT_THAT(numbers(shop->members("receipts")), ElementsAre("third", "first", "second"));
    valueOf(context->save());

    // Unlinking and linking again moves the receipt to the end, as if it were new. The list goes
    // from third, first, second to third, second, first.
    first->setDestination("shop", nullptr);
    first->setDestination("shop", shop);
    EXPECT_THAT(numbers(shop->members("receipts")), ElementsAre("third", "second", "first"));
    valueOf(context->save());
    first.reset();
    second.reset();
    third.reset();

    auto reopened = open();
    auto storedShop = valueOf(reopened->fetch(FetchRequest("Shop"))).front();
    EXPECT_THAT(numbers(storedShop->members("receipts")), ElementsAre("third", "second", "first"));
    // Within one context a row is represented by one object, so going to the receipt and back
    // gives the same pointer.
    EXPECT_EQ(storedShop->members("receipts").front()->destination("shop"), storedShop);

    // Keeps the receipts loaded while their shop is deleted. The link must disappear both from
    // these objects and, as the count below shows, from the rows in the file.
    const auto loaded = fetch(*reopened);
    reopened->deleteObject(storedShop);
    valueOf(reopened->save());
    EXPECT_EQ(loaded.front()->destination("shop"), nullptr);
    EXPECT_EQ(valueOf(reopened->count([] {
                  FetchRequest request("Receipt");
                  request.predicate = Predicate::notEqual("shop", std::monostate());
                  return request;
              }())),
              0U);
}

TEST_F(ObjectStoreTest, AnObjectLinkedToAnUnsavedDeletedDestinationIsSavedWithoutTheLink) {
    auto context = open();
    auto shop = context->insertObject("Shop");
    receipt(*context, "orphan")->setDestination("shop", shop);
    // The shop was never saved, so no row of it will exist. The receipt must not be written with a
    // reference to it.
    context->deleteObject(shop);
    valueOf(context->save());
    const Objects stored = fetch(*open());
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0]->value("shop"), AttributeValue());
}

// Watches two objects through weak pointers after the last outside reference is gone. The
// unchanged one can be loaded again and is released; the changed one holds the only copy of its
// new value, so the context must keep it until the save.
TEST_F(ObjectStoreTest, ReleasesObjectsThatNobodyHoldsButKeepsChangedOnes) {
    auto context = open();
    receipt(*context, "a");
    receipt(*context, "b");
    valueOf(context->save());
    std::weak_ptr<StoredObject> untouched;
    std::weak_ptr<StoredObject> changed;
    {
        const Objects objects = fetch(*context);
        untouched = objects[0];
        changed = objects[1];
        objects[1]->setValue("count", std::int64_t{2});
    }
    EXPECT_TRUE(untouched.expired());
    EXPECT_FALSE(changed.expired());
    valueOf(context->save());
    EXPECT_TRUE(changed.expired());
}

/// Changes another receipt from its hook, as entities that keep derived values do.
class LinkedReceipt : public StoredObject {
public:
    std::shared_ptr<StoredObject> partner;

protected:
    void willSave() override {
        // Repeating the hook does no harm: the same product is set again, and an equal value is no
        // change. A deleted receipt leaves its partner alone.
        if (partner && !isDeleted()) partner->setValue("count", integer("count") * 10);
    }
};

TEST_F(ObjectStoreTest, WhatTheSaveHookChangesIsWrittenByTheSameSave) {
    auto model = shopModel();
    // From here on a new receipt is made as a LinkedReceipt, which is why the cast below succeeds.
    // It must be set before the context is opened with the model.
    model->setClass<LinkedReceipt>("Receipt");
    auto context = valueOf(ObjectContext::open(model, file));
    auto partner = receipt(*context, "partner");
    valueOf(context->save());
    auto linked = std::dynamic_pointer_cast<LinkedReceipt>(receipt(*context, "linked", 4));
    linked->partner = partner;
    std::vector<std::size_t> reported;
    const Subscription heard = NotificationCenter::defaultCenter().addObserver(
        ObjectContext::didSaveNotification, context.get(), [&](const Notification& notification) {
            const auto* report = notification.objectAs<ObjectContext::SaveReport>();
            // The numbers are copied within the callback, so nothing relies on the report after
            // the save.
            reported = {report->inserted.size(), report->updated.size(), report->deleted.size()};
        });
    valueOf(context->save());
    // One inserted is the linked receipt. One updated is the partner, which had no change when the
    // save began and got its 4 * 10 = 40 from the hook.
    EXPECT_THAT(reported, ElementsAre(1, 1, 0));
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(numbers(fetch(*open(), Predicate::equal("count", std::int64_t{40}))),
              std::vector<std::string>{"partner"});
}

TEST_F(ObjectStoreTest, AFailedSaveWritesNothingAndKeepsTheChanges) {
    auto context = open();
    receipt(*context, "a");
    valueOf(context->save());
    receipt(*context, "b");
    fetch(*context).front()->setValue("count", std::int64_t{8});
    {
        SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
        // Holds the file's write lock from a second connection, so the save cannot begin to write.
        other.exec("BEGIN EXCLUSIVE");
        const Error error = errorOf(context->save());
        EXPECT_EQ(error.domain(), objectStoreErrorDomain);
        EXPECT_EQ(error.code(), static_cast<int>(ObjectStoreErrorCode::unavailable));
        // A failed save must leave the insert and the new count pending, so that the same call
        // succeeds once the lock is gone.
        EXPECT_TRUE(context->hasChanges());
        other.exec("ROLLBACK");
    }
    valueOf(context->save());
    EXPECT_THAT(numbers(fetch(*open(), Predicate::equal("count", std::int64_t{8}))), ElementsAre("a"));
    EXPECT_EQ(valueOf(open()->count(FetchRequest("Receipt"))), 2U);
}

TEST_F(ObjectStoreTest, ABatchUpdateRunsInTheStoreWithItsMetadataAndMergesIntoLoadedObjects) {
    auto context = open();
    for (const std::int64_t count : {0, 36, 37, 79}) {
        receipt(*context, std::to_string(count), count);
    }
    valueOf(context->save());
    // Sorted by count, so the places 0 to 3 hold 0, 36, 37 and 79.
    const Objects loaded = fetch(*context, std::nullopt, {{"count"}});
    // An unsaved change in a receipt that the update does not touch; it must outlast the refresh.
    loaded[0]->setValue("number", std::string("pending"));

    BatchUpdateRequest request("Receipt");
    // Includes the boundary: 37 is shifted and 36 is not, so 37 and 79 become 38 and 80.
    request.predicate = Predicate::compare("count", Predicate::Operator::greaterOrEqual, std::int64_t{37});
    request.propertiesToUpdate.emplace_back("count", BatchUpdateRequest::Expression::sum("count", 1));
    request.metadata.emplace("shifted", "yes");
    const auto changed = valueOf(context->executeBatchUpdate(request));
    EXPECT_EQ(changed.size(), 2U);
    // The update runs in the store and goes past the loaded objects. They keep the old value until
    // refreshObjects is given the changed ones.
    EXPECT_EQ(loaded[2]->integer("count"), 37);
    context->refreshObjects(changed);
    std::vector<std::int64_t> counts;
    for (const auto& object : loaded) {
        counts.push_back(object->integer("count"));
    }
    EXPECT_THAT(counts, ElementsAre(0, 36, 38, 80));
    EXPECT_EQ(loaded[0]->text("number"), "pending");
    EXPECT_EQ(context->metadata("shifted"), "yes");
    // A new context reads the metadata from the file, although this context was not saved after
    // the update.
    EXPECT_EQ(open()->metadata("shifted"), "yes");
    EXPECT_EQ(context->metadata("other"), std::nullopt);
}

TEST_F(ObjectStoreTest, OpeningAnOlderFileAddsWhatItLacks) {
    auto older = shopDescription();
    // Builds the older model by taking things away from the current one: an attribute, an index,
    // an entity and the relationships, which would otherwise name an entity that is no longer
    // there.
    older.entities[0].attributes.pop_back();
    older.entities[0].attributes[0].indexed = false;
    older.entities.pop_back();
    older.entities[0].relationships.clear();
    {
        auto context = valueOf(ObjectContext::open(valueOf(ObjectModel::fromDescription(older)), file));
        receipt(*context, "old", 2);
        valueOf(context->save());
    }
    // Without leave to add to the schema, the older file counts as damaged. This has to come
    // before the open below, which adds what is missing and after which nothing would be lacking.
    EXPECT_EQ(errorOf(ObjectContext::open(shopModel(), file, {.addsMissingSchema = false})).code(),
              static_cast<int>(ObjectStoreErrorCode::damaged));

    auto context = open();
    const Objects objects = fetch(*context);
    ASSERT_EQ(objects.size(), 1U);
    // The old row stays, and what was added to it is empty. It must also accept a value and be
    // saved.
    EXPECT_EQ(objects[0]->uuid("token"), std::nullopt);
    EXPECT_EQ(objects[0]->destination("shop"), nullptr);
    objects[0]->setValue("token", uuid("a1b2c3d4-0000-4000-8000-00000000000e"));
    valueOf(context->save());
    SQLite::Database database(file.string());
    // Asks SQLite itself, since a missing index would not change the result of a fetch, only its
    // speed.
    SQLite::Statement indexes(database, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    indexes.bind(1, "Receipt_number");
    ASSERT_TRUE(indexes.executeStep());
    EXPECT_EQ(indexes.getColumn(0).getInt(), 1);
}

TEST_F(ObjectStoreTest, AFetchWithAPartialIndexsConditionSearchesItAndFindsWhatAScanFinds) {
    // A text with a quote, since the index's condition holds its values as SQL text.
    const Predicate special = Predicate::equal("paid", true) ||
                              Predicate::in("number", {std::string("o'clock"), std::string("z"), std::monostate()});
    // The same rows, in a form that no index has.
    const Predicate scanned = special && Predicate::constant(true);
    // Opens the one file with an index that covers just the rows meeting the condition. The name
    // is the same for each condition, so a second call meets the index of the first.
    const auto openIndexed = [&](const Predicate& condition) {
        auto model = shopModel();
        model->addPartialIndex("Receipt", "Receipt_special", condition);
        return valueOf(ObjectContext::open(model, file));
    };
    const auto request = [](const Predicate& predicate) {
        FetchRequest fetch("Receipt");
        fetch.predicate = predicate;
        return fetch;
    };

    auto context = openIndexed(special);
    for (const auto* number : {"a", "o'clock", "q", "z"}) {
        receipt(*context, number);
    }
    valueOf(context->save());
    // The results alone could not show whether the index was used, so the test looks at SQLite's
    // plan.
    EXPECT_THAT(valueOf(context->queryPlan(request(special))), testing::HasSubstr("USING INDEX Receipt_special"));
    EXPECT_THAT(valueOf(context->queryPlan(request(scanned))), testing::Not(testing::HasSubstr("Receipt_special")));
    EXPECT_THAT(numbers(fetch(*context, special)), ElementsAre("o'clock", "z"));

    // Unsaved changes count as they do for any fetch.
    const Objects stored = fetch(*context);
    // In the order a, o'clock, q, z: a is paid now and matches, z becomes y and drops out, and a
    // new z comes in. The index knows of none of this before the save, yet a, o'clock and z must
    // be found.
    stored[0]->setValue("paid", true);
    stored[3]->setValue("number", std::string("y"));
    receipt(*context, "z");
    EXPECT_THAT(numbers(fetch(*context, special)), ElementsAre("a", "o'clock", "z"));
    EXPECT_EQ(numbers(fetch(*context, special)), numbers(fetch(*context, scanned)));
    EXPECT_EQ(valueOf(context->count(request(special))), 3U);
    valueOf(context->save());
    EXPECT_EQ(valueOf(context->count(request(special))), 3U);
    // Closes the store first, so that the next open reads the index as it stands in the file.
    context.reset();

    // A file whose index has another condition gets it made anew.
    const Predicate paid = Predicate::equal("paid", true);
    context = openIndexed(paid);
    EXPECT_THAT(valueOf(context->queryPlan(request(paid))), testing::HasSubstr("USING INDEX Receipt_special"));
    // The index now holds the paid rows alone. Using it for the wider predicate would lose o'clock
    // and z, so the plan must do without it.
    EXPECT_THAT(valueOf(context->queryPlan(request(special))), testing::Not(testing::HasSubstr("Receipt_special")));
    EXPECT_THAT(numbers(fetch(*context, paid)), ElementsAre("a"));
    EXPECT_THAT(numbers(fetch(*context, special)), ElementsAre("a", "o'clock", "z"));
}

TEST_F(ObjectStoreTest, TellsADamagedFileFromOneThatIsOnlyUnavailable) {
    // Four kilobytes of one letter have no SQLite header, so this is not a database at all.
    std::ofstream(file) << std::string(4096, 'g');
    EXPECT_EQ(errorOf(ObjectContext::open(shopModel(), file)).code(), static_cast<int>(ObjectStoreErrorCode::damaged));
    std::filesystem::remove(file);

    {
        SQLite::Database database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // A valid database, but `number` has a type other than the model's, which adding columns
        // cannot mend.
        database.exec("CREATE TABLE Receipt (Z_PK INTEGER PRIMARY KEY, number BLOB)");
        database.exec("CREATE TABLE Z_METADATA (key TEXT PRIMARY KEY, value TEXT)");
    }
    EXPECT_EQ(errorOf(ObjectContext::open(shopModel(), file)).code(), static_cast<int>(ObjectStoreErrorCode::damaged));
    std::filesystem::remove(file);

    // Makes a proper file and closes it at once, so that the lock is the one thing wrong below.
    valueOf(ObjectContext::open(shopModel(), file));
    SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
    // In SQLite's write-ahead mode BEGIN EXCLUSIVE still lets others read. The exclusive locking
    // mode shuts them out altogether, so even opening must fail, and as unavailable rather than
    // damaged.
    other.exec("PRAGMA locking_mode=EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");
    EXPECT_EQ(errorOf(ObjectContext::open(shopModel(), file)).code(),
              static_cast<int>(ObjectStoreErrorCode::unavailable));
}

TEST_F(ObjectStoreTest, AnInMemoryStoreWorksAndKeepsNothing) {
    // The second round must start at 0 again, which shows that the first left nothing behind.
    for (int round = 0; round < 2; ++round) {
        auto context = valueOf(ObjectContext::open(shopModel(), std::nullopt));
        EXPECT_TRUE(context->isInMemory());
        EXPECT_EQ(valueOf(context->count(FetchRequest("Receipt"))), 0U);
        receipt(*context, "a");
        valueOf(context->save());
        EXPECT_EQ(valueOf(context->count(FetchRequest("Receipt"))), 1U);
    }
}

TEST(ObjectModelTest, LoadsADescriptionAndRefusesABrokenOne) {
    const Path file = Path(testDirectory()) / "Model.json";
    // The stream is a temporary and closes at the end of the statement, so the whole text is in
    // the file before it is loaded.
    std::ofstream(file) << R"({"entities": [{"name": "Note", "attributes": [{"name": "text", "type": "string"}]}]})";
    const auto model = valueOf(ObjectModel::load(file));
    EXPECT_EQ(model->requiredEntity("Note").columns().size(), 1U);

    EXPECT_FALSE(ObjectModel::load(Path(testDirectory()) / "Missing.json"));
    // Replaces the file with a model whose relationship leads to an entity Person that it does not
    // define.
    std::ofstream(file) << R"({"entities": [{"name": "Note", "relationships": [
                                 {"name": "owner", "destination": "Person", "inverse": "notes"}]}]})";
    EXPECT_FALSE(ObjectModel::load(file));
}

/// Reads what a killed writer left: every receipt must carry the number of receipts, which each save changes at once.
void expectWhole(const Path& file) {
    // Opened for writing, so that SQLite can first recover from a journal the killed process may
    // have left.
    SQLite::Database database(file.string(), SQLite::OPEN_READWRITE);
    SQLite::Statement integrity(database, "PRAGMA integrity_check");
    ASSERT_TRUE(integrity.executeStep());
    EXPECT_EQ(integrity.getColumn(0).getString(), "ok");
    SQLite::Statement counts(database, "SELECT count(*), min(count), max(count) FROM Receipt");
    ASSERT_TRUE(counts.executeStep());
    const auto rows = counts.getColumn(0).getInt64();
    // With no rows min and max are null, and there is nothing to compare.
    if (rows == 0) return;
    // If the smallest and the largest count both equal the number of rows, so do all between them.
    // With 5 receipts each must say 5; a save that was half written would leave some at 4 or a row
    // too many.
    EXPECT_EQ(counts.getColumn(1).getInt64(), rows);
    EXPECT_EQ(counts.getColumn(2).getInt64(), rows);
}

// In each of eight runs a writer process is killed after a random number of saves, and its file is
// then checked. The file is kept from run to run, so later writers also start on what a killed one
// has left.
TEST(ObjectStoreProcessTest, AProcessKilledDuringASaveLeavesTheFileWhollyOldOrWhollyNew) {
    const Path file = Path(testDirectory()) / "Killed.sqlite";
    std::mt19937 random(20261228);
    for (int run = 0; run < 8; ++run) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe, on which it reports its saves. The parent
        // then closes its own writing end, or reading would not end when the child does.
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        const std::string program = STORE_WRITER;
        const std::string path = file.string();
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);

        // Lets it finish a random number of saves and kills it in the next one.
        FILE* output = ::fdopen(pipe[0], "r");
        const int saves = std::uniform_int_distribution(1, 40)(random);
        char line[32];
        // Takes one line for each save and blocks until it arrives, so the kill cannot come before
        // that many are reported. If the child ends early, the loop ends as well.
        for (int count = 0; count < saves && std::fgets(line, sizeof line, output); ++count) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Also closes the descriptor of the pipe, which the stream has taken over. The child has
        // been waited for by now, so it no longer has the file open.
        std::fclose(output);
        expectWhole(file);
        const auto context = valueOf(ObjectContext::open(shopModel(), file));
        // At least, because the child may have finished further saves between its last line read
        // here and the kill.
        EXPECT_GE(valueOf(context->count(FetchRequest("Receipt"))), static_cast<std::size_t>(saves));
    }
}

TEST(ObjectStoreConnectionTest, ReadsAndSavesAfterAnotherConnectionHasWritten) {
    // Each use of the store reads the file as it is then: a read that stayed open would keep the context on an older
    // state of the file, and its next save would fail once another connection has written.
    const Path file = Path(testDirectory()) / "Shared.sqlite";
    const auto context = valueOf(ObjectContext::open(shopModel(), file));
    for (std::int64_t round = 1; round <= 3; ++round) {
        // Each round also saves the Shop that the round before inserted after its save; the save
        // at the end takes the last one.
        context->insertObject("Receipt")->setValue("count", round);
        ASSERT_TRUE(context->save()) << round;
        // In the first round the other connection has not written yet. From the second on its
        // entry must be visible, although this context was open all the time.
        EXPECT_EQ(context->metadata("other"), round == 1 ? std::nullopt : std::optional<std::string>("written"));
        EXPECT_TRUE(context->object(context->insertObject("Shop")->objectId()));
        SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
        other.exec("INSERT INTO Z_METADATA (key, value) VALUES ('other', 'written') ON CONFLICT (key) DO NOTHING");
        // The keys start at 101, clear of the few low ones that the context gives its own
        // receipts.
        other.exec("INSERT INTO Receipt (Z_PK, count) VALUES (" + std::to_string(100 + round) + ", 0)");
        // After each round the context has added `round` receipts and the other connection as
        // many, so the count is 2, 4 and 6.
        EXPECT_EQ(valueOf(context->count(FetchRequest("Receipt"))), static_cast<std::size_t>(2 * round));
    }
    // The other connection has written since the last count, or rather since the last save, so
    // this fails if a read was left open on the older state.
    EXPECT_TRUE(context->save());
}

/// What another process of the app counts in the file, after which it closes the store.
std::string countInAnotherProcess(const Path& file) {
    // The single quotes keep the shell from splitting a path that contains spaces.
    const std::string command = fmt::format("'{}' '{}' count", STORE_WRITER, file.string());
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return "no process";
    char line[32] = {};
    const bool read = std::fgets(line, sizeof line, output) != nullptr;
    // Waits for the process to end, so the store is closed there before the test goes on.
    const int status = ::pclose(output);
    // The line is cut at its newline. The texts for failure are not numbers, so a process that did
    // not run or ended badly cannot match an expected count.
    return read && status == 0 ? std::string(line, std::strcspn(line, "\n")) : "failed";
}

TEST(ObjectStoreProcessTest, SavesReachTheFileAfterAnotherProcessHasClosedIt) {
    // Another process that closes the store last folds the journal into the file and removes it. It must not take an
    // open store for closed, or the saves after it go to a journal that is gone, and are lost when the app is killed.
    const Path file = Path(testDirectory()) / "Shared.sqlite";
    const auto context = valueOf(ObjectContext::open(shopModel(), file));
    for (const std::string expected : {"1", "2", "3"}) {
        // The context stays open while the other process opens and closes the file after each
        // save. The count must grow by one each time, which it would not if a save had gone to a
        // removed journal.
        context->insertObject("Receipt")->setValue("count", std::int64_t{1});
        ASSERT_TRUE(context->save());
        EXPECT_EQ(countInAnotherProcess(file), expected);
    }
}

}  // namespace
}  // namespace tests
