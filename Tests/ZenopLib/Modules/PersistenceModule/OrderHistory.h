#pragma once

// A persistence service on a store file of the test's own, and order entries to merge into it.

#include <memory>
#include <string>

#include <Platform/Core/Text/Format.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>

namespace tests {

inline std::shared_ptr<zenop::PersistenceDefaultService> openPersistence() {
    auto builder = zenop::CoreDataStackBuilder::makeDefaultBuilder();
    builder.shouldDeleteDatabaseFileOnMigrationFailure = true;
    return zenop::PersistenceDefaultService::makePersistenceDefaultService(valueOf(builder.build()));
}

/// "0000000N-0000-4000-8000-000000000000"
inline std::string orderId(int number) {
    return fmt::format("{:08d}-0000-4000-8000-000000000000", number);
}

inline zenop::ZNLOrderOverviewEntryResponse entry(int number, zenop::ZNLOrderType type, zenop::ZNLOrderState state,
                                                  zenop::ZNLTransactionSide side = zenop::ZNLTransactionSide::debit) {
    return {.ctlCreTs = platform::dateSince1970(1'700'000'000 + number),
            .ctlModTs = platform::dateSince1970(1'700'000'100 + number),
            .orderState = state,
            .orderType = type,
            .orderUuid = uuid(orderId(number)),
            .transactionSide = side,
            .currency = "CHF",
            .paidAmount = decimal("12.50")};
}

}  // namespace tests
