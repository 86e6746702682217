#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <simdjson.h>

#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>

namespace benchmarks {
namespace {

using namespace zenop;

constexpr int pageSize = 300;

std::string orderId(int number) {
    return fmt::format("{:08x}-0000-4000-8000-{:012x}", number, number * 7);
}

/// When the order of this number was made: a minute after the one before it, from the start of 2025, as orders
/// come in one after another. A page of consecutive orders thus covers one stretch of time, as a page of the history
/// does, rather than dates scattered over the year.
std::string creationDate(int number) {
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = number / (24 * 60);
    int month = 0;
    while (day >= monthDays[month % 12])
        day -= monthDays[month++ % 12];
    return fmt::format("{}-{:02d}-{:02d}T{:02d}:{:02d}:00Z", 2025 + month / 12, month % 12 + 1, day + 1,
                       number / 60 % 24, number % 60);
}

/// An order with every key, as the backend sends it.
std::string entryJson(int number) {
    static constexpr const char* states[] = {"SUCCESSFUL", "WAITING_MERCHANT_UPDATE", "FAILED_AFTER_CONFIRMATION"};
    return fmt::format(
        R"({{"ctlCreTs": "{}", "ctlModTs": "2025-06-01T11:00:00Z",
            "merchantConfirmation": true, "orderState": "{}", "orderType": "PAYMENT", "orderUuid": "{}",
            "p2pGiftIsUnboxed": false, "p2pHasGiftWrapping": false, "p2pHasPicture": true, "p2pOrderWasResent": false,
            "paymentAuthorizationType": "FINAL_AUTH", "transactionSide": "DEBIT",
            "uofTransactionType": "CUSTOMER_INITIATED", "voucherType": "NONE", "authorizedAmount": {}.25,
            "bnplPurchaseOrderUuid": null, "creditProviderName": null, "currency": "CHF", "discount": 1.5,
            "failureReason": "none", "financialAccountId": "CH93 0076 2011 6238 5295 7", "groupUuid": null,
            "merchantBranchName": "Bahnhofstrasse {}", "merchantLogoUuid": "{}", "merchantName": "Merchant {}",
            "merchantTransactionReference": "REF-{}",
            "p2pInitiateContentReference": {{"reference": "gift-{}", "source": "GIFT_CONTENT_ID"}},
            "p2pInitiateMessage": "Thanks for lunch", "p2pRecipientMobileNr": "+41791234567",
            "p2pReplyMessage": "You are welcome", "p2pSenderMobileNr": "+41797654321", "paidAmount": {}.25,
            "requestedAmount": {}.25, "sndPhaseTs": "2025-06-01T10:05:00Z"}})",
        creationDate(number), states[number % 3], orderId(number), number % 500, number, orderId(number + 1'000'000),
        number, number, number, number % 500, number % 500);
}

std::string pageJson(int first, int count) {
    std::string entries;
    for (int number = first; number < first + count; ++number) {
        entries += (entries.empty() ? "" : ",") + entryJson(number);
    }
    return R"({"entries": [)" + entries + R"(], "serverUpdateTime": "2025-06-01T12:00:00Z", "pageToken": "next"})";
}

std::vector<ZNLOrderOverviewEntryResponse> page(int first, int count) {
    auto decoded = fromData<ZNLOrderOverviewResponse>(toBytes(pageJson(first, count)));
    if (!decoded) throw std::runtime_error(decoded.error().description());
    return std::move(decoded->entries);
}

/// A page of full orders into models, against only parsing the same bytes into simdjson's document, which our
/// decoding builds on. The parser keeps its memory between runs, as ours does.
const Ratio decodeRatio("decode", 4.0, [] {
    const Bytes bytes = toBytes(pageJson(0, pageSize));
    const auto ours = [&] { DoNotOptimize(fromData<ZNLOrderOverviewResponse>(bytes)); };
    simdjson::dom::parser parser;
    const auto theirs = [&] {
        const auto text = asText(bytes);
        DoNotOptimize(parser.parse(text.data(), text.size()).error());
    };
    return compare({ours}, {theirs});
});

std::shared_ptr<PersistenceDefaultService> openAt(const Path& file) {
    auto builder = CoreDataStackBuilder::makeDefaultBuilder();
    builder.persistentStoreUrl = file;
    auto stack = builder.build();
    if (!stack) throw std::runtime_error(stack.error().description());
    return PersistenceDefaultService::makePersistenceDefaultService(std::move(*stack));
}

/// A store file that the merge has filled with `stored` orders, and fresh copies of it for each run.
class StoredOrders {
public:
    StoredOrders(int stored, std::string_view copyName)
        : original_(Directories::path(Directory::applicationSupport) / fmt::format("Stored{}.sqlite", stored)),
          copy_(Directories::path(Directory::applicationSupport) / copyName),
          page_(page(stored, pageSize)) {
        auto persistence = openAt(original_);
        for (int first = 0; first < stored; first += 3000) {
            persistence->persist(page(first, std::min(3000, stored - first)), {});
        }
    }

    /// A page of orders that the store does not hold yet.
    const std::vector<ZNLOrderOverviewEntryResponse>& newPage() const { return page_; }

    /// The path of a copy of the filled file, without the journal of an earlier run.
    const Path& freshCopy() const {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(copy_.string() + suffix);
        }
        std::filesystem::copy_file(original_, copy_);
        return copy_;
    }

private:
    Path original_;
    Path copy_;
    std::vector<ZNLOrderOverviewEntryResponse> page_;
};

/// The merge of the new page into a fresh copy of the store.
Side merge(const StoredOrders& store, std::shared_ptr<PersistenceDefaultService>& persistence) {
    return {[&] { persistence->persist(store.newPage(), {}); },
            [&] {
                persistence.reset();
                persistence = openAt(store.freshCopy());
            }};
}

void bindText(SQLite::Statement& statement, int index, const std::optional<std::string>& value) {
    if (value) {
        statement.bind(index, *value);
    } else {
        statement.bind(index);
    }
}

void bindAmount(SQLite::Statement& statement, int index, const std::optional<Decimal>& value) {
    if (value) {
        statement.bind(index, value->toString());
    } else {
        statement.bind(index);
    }
}

/// Reads every column of each row, as the merge loads whole objects.
int readRows(SQLite::Statement& query) {
    int rows = 0;
    while (query.executeStep()) {
        for (int column = 0; column < query.getColumnCount(); ++column) {
            DoNotOptimize(query.getColumn(column).getText());
        }
        ++rows;
    }
    return rows;
}

/// The merge's work in prepared statements, in one transaction with the same durability: fetch the rows of the page's
/// orders, insert the new ones, and fetch the stored orders that the history does not keep, through the index that
/// the store holds for that query.
Side bareMerge(const StoredOrders& store, std::optional<SQLite::Database>& database, std::string& discardable) {
    const auto run = [&] {
        const auto& entries = store.newPage();
        database->exec("BEGIN IMMEDIATE");
        std::string marks;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            marks += index == 0 ? "?" : ",?";
        }
        SQLite::Statement lookup(*database, "SELECT * FROM \"Transaction\" WHERE orderUuidString IN (" + marks + ")");
        for (std::size_t index = 0; index < entries.size(); ++index) {
            lookup.bind(static_cast<int>(index + 1), entries[index].orderUuid.toString());
        }
        if (readRows(lookup) != 0) throw std::runtime_error("The page is stored already.");

        SQLite::Statement insert(
            *database,
            "INSERT INTO \"Transaction\" (orderUuidString, creationDate, modifiedTimestamp, secondPhaseTimestamp, "
            "orderStateValue, orderTypeValue, transactionSideValue, voucherTypeValue, uofTransactionTypeValue, "
            "paymentAuthorizationTypeValue, contentReferenceSourceValue, contentReference, currency, "
            "requestedAmount, paidAmount, authorizedAmount, discount, merchantName, merchantBranchName, "
            "merchantTransactionRef, merchantLogoUuidString, merchantConfirmation, failureReason, "
            "p2pInitiateMessage, p2pReplyMessage, p2pSenderMobileNr, p2pRecipientMobileNr, p2pHasPicture, "
            "p2pOrderWasResent, p2pHasGiftWrapping, p2pGiftIsUnboxed, creditProviderName, isOpenTransaction, "
            "isActionNeeded) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const auto& entry : entries) {
            insert.reset();
            insert.bind(1, entry.orderUuid.toString());
            insert.bind(2, secondsSince1970(entry.ctlCreTs));
            insert.bind(3, secondsSince1970(entry.ctlModTs));
            insert.bind(4, secondsSince1970(*entry.sndPhaseTs));
            insert.bind(5, static_cast<int>(entry.orderState));
            insert.bind(6, static_cast<int>(entry.orderType));
            insert.bind(7, static_cast<int>(entry.transactionSide));
            insert.bind(8, static_cast<int>(entry.voucherType));
            insert.bind(9, static_cast<int>(entry.uofTransactionType));
            insert.bind(10, static_cast<int>(entry.paymentAuthorizationType));
            insert.bind(11, static_cast<int>(entry.p2pInitiateContentReference->source));
            insert.bind(12, entry.p2pInitiateContentReference->reference);
            bindText(insert, 13, entry.currency);
            bindAmount(insert, 14, entry.requestedAmount);
            bindAmount(insert, 15, entry.paidAmount);
            bindAmount(insert, 16, entry.authorizedAmount);
            bindAmount(insert, 17, entry.discount);
            bindText(insert, 18, entry.merchantName);
            bindText(insert, 19, entry.merchantBranchName);
            bindText(insert, 20, entry.merchantTransactionReference);
            insert.bind(21, entry.merchantLogoUuid->toString());
            insert.bind(22, entry.merchantConfirmation ? 1 : 0);
            bindText(insert, 23, entry.failureReason);
            bindText(insert, 24, entry.p2pInitiateMessage);
            bindText(insert, 25, entry.p2pReplyMessage);
            bindText(insert, 26, entry.p2pSenderMobileNr);
            bindText(insert, 27, entry.p2pRecipientMobileNr);
            insert.bind(28, entry.p2pHasPicture ? 1 : 0);
            insert.bind(29, entry.p2pOrderWasResent ? 1 : 0);
            insert.bind(30, entry.p2pHasGiftWrapping ? 1 : 0);
            insert.bind(31, entry.p2pGiftIsUnboxed ? 1 : 0);
            bindText(insert, 32, entry.creditProviderName);
            insert.bind(33, 0);
            insert.bind(34, 0);
            insert.exec();
        }

        SQLite::Statement discard(*database, "SELECT * FROM \"Transaction\" WHERE " + discardable);
        if (readRows(discard) != 0) throw std::runtime_error("The page holds orders that the history does not keep.");
        database->exec("COMMIT");
    };
    return {run, [&] {
                database.reset();
                database.emplace(store.freshCopy().string(), SQLite::OPEN_READWRITE);
                database->exec("PRAGMA journal_mode=WAL");
                database->exec("PRAGMA synchronous=FULL");
                SQLite::Statement condition(*database,
                                            "SELECT substr(sql, instr(sql, ' WHERE ') + 7) FROM sqlite_master WHERE "
                                            "name = 'Transaction_discardable'");
                if (!condition.executeStep()) throw std::runtime_error("The store has no index of discardable orders.");
                discardable = condition.getColumn(0).getString();
            }};
}

/// The merge of a page of new orders into a store that holds `stored` ones, against the same work in bare SQLite on a
/// copy of the same file.
Times mergeInto(int stored) {
    const StoredOrders store(stored, "Copy.sqlite");
    std::shared_ptr<PersistenceDefaultService> persistence;
    std::optional<SQLite::Database> database;
    std::string discardable;
    const Times times = compare(merge(store, persistence), bareMerge(store, database, discardable), 15);
    persistence.reset();
    database.reset();
    return times;
}

const Ratio mergeSmall("merge-small", 2.0, [] { return mergeInto(300); });
const Ratio mergeLarge("merge-large", 2.0, [] { return mergeInto(30'000); });

/// The merge of a page into 100,000 stored orders against the merge of a page into 1,000: it must grow with the page,
/// not with the store.
const Ratio mergeGrowth("merge-growth", 2.0, [] {
    const StoredOrders large(100'000, "Large.sqlite");
    const StoredOrders small(1'000, "Small.sqlite");
    std::shared_ptr<PersistenceDefaultService> intoLarge;
    std::shared_ptr<PersistenceDefaultService> intoSmall;
    const Times times = compare(merge(large, intoLarge), merge(small, intoSmall), 15);
    intoLarge.reset();
    intoSmall.reset();
    return times;
});

}  // namespace
}  // namespace benchmarks
