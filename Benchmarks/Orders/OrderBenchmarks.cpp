#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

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

/// An order with every key, as the backend sends it.
std::string entryJson(int number) {
    static constexpr const char* states[] = {"SUCCESSFUL", "WAITING_MERCHANT_UPDATE", "FAILED_AFTER_CONFIRMATION"};
    return fmt::format(
        R"({{"ctlCreTs": "2025-{:02d}-{:02d}T10:{:02d}:00Z", "ctlModTs": "2025-06-01T11:00:00Z",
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
        number % 12 + 1, number % 28 + 1, number % 60, states[number % 3], orderId(number), number % 500, number,
        orderId(number + 1'000'000), number, number, number, number % 500, number % 500);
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

/// A page of full orders into models, against only parsing the same bytes with nlohmann's library.
const Ratio decodeRatio("decode", 0.6, [] {
    const Bytes bytes = toBytes(pageJson(0, pageSize));
    const auto ours = [&] { DoNotOptimize(fromData<ZNLOrderOverviewResponse>(bytes)); };
    const auto theirs = [&] { DoNotOptimize(nlohmann::json::parse(bytes.begin(), bytes.end())); };
    return compare({ours}, {theirs});
});

std::shared_ptr<PersistenceDefaultService> openAt(const Path& file) {
    auto builder = CoreDataStackBuilder::makeDefaultBuilder();
    builder.persistentStoreUrl = file;
    auto stack = builder.build();
    if (!stack) throw std::runtime_error(stack.error().description());
    return PersistenceDefaultService::makePersistenceDefaultService(std::move(*stack));
}

/// The merge of a page of new orders into a store that holds `stored` ones, against inserting the same rows with one
/// prepared statement into a copy of the same file, in one transaction with the same durability.
Times mergeInto(int stored) {
    const Path folder = Directories::path(Directory::applicationSupport);
    const Path original = folder / fmt::format("Stored{}.sqlite", stored);
    const Path copy = folder / "Copy.sqlite";
    {
        auto persistence = openAt(original);
        for (int first = 0; first < stored; first += 3000) {
            persistence->persist(page(first, std::min(3000, stored - first)), {});
        }
    }
    const auto fresh = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(copy.string() + suffix);
        }
        std::filesystem::copy_file(original, copy);
    };
    const std::vector<ZNLOrderOverviewEntryResponse> entries = page(stored, pageSize);

    std::shared_ptr<PersistenceDefaultService> persistence;
    const Side ours{[&] { persistence->persist(entries, {}); },
                    [&] {
                        persistence.reset();
                        fresh();
                        persistence = openAt(copy);
                    }};

    std::optional<SQLite::Database> database;
    const auto text = [](const std::optional<std::string>& value, SQLite::Statement& insert, int index) {
        if (value) {
            insert.bind(index, *value);
        } else {
            insert.bind(index);
        }
    };
    const auto amount = [](const std::optional<Decimal>& value, SQLite::Statement& insert, int index) {
        if (value) {
            insert.bind(index, value->toString());
        } else {
            insert.bind(index);
        }
    };
    const Side theirs{
        [&] {
            database->exec("BEGIN IMMEDIATE");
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
                text(entry.currency, insert, 13);
                amount(entry.requestedAmount, insert, 14);
                amount(entry.paidAmount, insert, 15);
                amount(entry.authorizedAmount, insert, 16);
                amount(entry.discount, insert, 17);
                text(entry.merchantName, insert, 18);
                text(entry.merchantBranchName, insert, 19);
                text(entry.merchantTransactionReference, insert, 20);
                insert.bind(21, entry.merchantLogoUuid->toString());
                insert.bind(22, entry.merchantConfirmation ? 1 : 0);
                text(entry.failureReason, insert, 23);
                text(entry.p2pInitiateMessage, insert, 24);
                text(entry.p2pReplyMessage, insert, 25);
                text(entry.p2pSenderMobileNr, insert, 26);
                text(entry.p2pRecipientMobileNr, insert, 27);
                insert.bind(28, entry.p2pHasPicture ? 1 : 0);
                insert.bind(29, entry.p2pOrderWasResent ? 1 : 0);
                insert.bind(30, entry.p2pHasGiftWrapping ? 1 : 0);
                insert.bind(31, entry.p2pGiftIsUnboxed ? 1 : 0);
                text(entry.creditProviderName, insert, 32);
                insert.bind(33, 0);
                insert.bind(34, 0);
                insert.exec();
            }
            database->exec("COMMIT");
        },
        [&] {
            database.reset();
            fresh();
            database.emplace(copy.string(), SQLite::OPEN_READWRITE);
            database->exec("PRAGMA journal_mode=WAL");
            database->exec("PRAGMA synchronous=FULL");
        }};
    const Times times = compare(ours, theirs, 15);
    persistence.reset();
    database.reset();
    return times;
}

const Ratio mergeSmall("merge-small", 5.0, [] { return mergeInto(300); });
const Ratio mergeLarge("merge-large", 5.0, [] { return mergeInto(30'000); });

}  // namespace
}  // namespace benchmarks
