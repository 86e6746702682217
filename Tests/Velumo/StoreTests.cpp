/*
 * Checks what an observer attached to a stored object hears when that object is saved or deleted,
 * and when it stops hearing. The fixture saves one note before a test begins, so the handlers
 * start from a settled object. Each test then subscribes, changes the note, saves the context and
 * looks at what the handlers gathered. A subscription ends with its owner or with the removal of
 * its token, whichever comes first.
 */
#include <gtest/gtest.h>

#include <Platform/ObjectStore/ObjectContext.h>
#include <Platform/ObjectStore/ObjectModel.h>
#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Components/ManagedObjectObserver.h>

namespace tests {
namespace {

using namespace velumo;
using Kind = ManagedObjectChangeType::Kind;

class StoreTest : public VelumoTest {
protected:
    StoreTest() {
        auto model = platform::ObjectModel::fromDescription(
            {{{.name = "Note", .attributes = {{.name = "text", .type = platform::AttributeType::string}}}}});
        this->model = *model;
        context = open();
        note = context->insertObject("Note");
        note->setValue("text", std::string("first"));
        // gtest's ASSERT macros return from the function, which a constructor does not allow, so a
        // failed save is recorded without stopping.
        EXPECT_TRUE(context->save());
    }

    std::shared_ptr<platform::ObjectContext> open() { return *platform::ObjectContext::open(model, std::nullopt); }

    std::shared_ptr<platform::ObjectModel> model;
    std::shared_ptr<platform::ObjectContext> context;
    std::shared_ptr<platform::StoredObject> note;
};

TEST_F(StoreTest, AnObserverHearsOfSavesAndDeletionOfItsObject) {
    auto* owner = new QObject;
    std::vector<std::pair<Kind, std::shared_ptr<platform::StoredObject>>> first, second;
    addObserver(*note, owner,
                [&](const ManagedObjectChangeType& change) { first.emplace_back(change.kind, change.managedObject); });
    addObserver(*note, owner,
                [&](const ManagedObjectChangeType& change) { second.emplace_back(change.kind, change.managedObject); });

    // Another object, another context: nothing.
    auto other = context->insertObject("Note");
    ASSERT_TRUE(context->save());
    auto elsewhere = open();
    elsewhere->insertObject("Note");
    ASSERT_TRUE(elsewhere->save());
    EXPECT_TRUE(first.empty());

    note->setValue("text", std::string("second"));
    ASSERT_TRUE(context->save());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].first, Kind::updated);
    EXPECT_EQ(first[0].second, note);
    EXPECT_EQ(second, first);

    context->deleteObject(note);
    ASSERT_TRUE(context->save());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].first, Kind::deleted);
    // A deletion is reported with an empty object, so a handler has only the kind to go by.
    EXPECT_FALSE(first[1].second);
    delete owner;
}

TEST_F(StoreTest, NothingIsHeardOnceTheOwnerIsGoneOrTheTokenRemoved) {
    auto* owner = new QObject;
    auto* stays = new QObject;
    int heard = 0, kept = 0;
    addObserver(*note, owner, [&](const ManagedObjectChangeType&) { ++heard; });
    const std::string token = addObserver(*note, stays, [&](const ManagedObjectChangeType&) { ++kept; });
    delete owner;
    note->setValue("text", std::string("changed"));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(kept, 1);

    removeObserver(*note, token);
    // Repeating a removal, or naming a token that was never given out, must change nothing and
    // raise nothing.
    removeObserver(*note, token);
    removeObserver(*note, "no such token");
    note->setValue("text", std::string("again"));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(kept, 1);
    // Zero also covers the first observer: its entry went with its owner, not just its calls.
    EXPECT_EQ(ManagedObjectObserver::of(*note)->observerCount(), 0u);
    delete stays;
}

TEST_F(StoreTest, AHandlerMayEndItsOwnSubscription) {
    auto* owner = new QObject;
    int heard = 0;
    std::string token;
    token = addObserver(*note, owner, [&](const ManagedObjectChangeType&) {
        ++heard;
        // The handler is still running when its entry is removed, and `delete owner` then reads a
        // capture, so the closure has to outlive its own removal.
        removeObserver(*note, token);
        delete owner;
    });
    note->setValue("text", std::string("changed"));
    ASSERT_TRUE(context->save());
    note->setValue("text", std::string("changed again"));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace tests
