// Saves batches of receipts into a store until it is killed. Each batch adds one receipt and sets every receipt's count
// to the number of receipts, so that a reader can tell whether a save was written whole.
//
//     StoreWriter FILE          writes until killed
//     StoreWriter FILE count    prints the number of saved receipts, and closes the store as an app that ends does

#include <cstdio>
#include <string>

#include <Tests/Platform/ObjectStore/StoreModel.h>

int main(int argc, char** argv) {
    using namespace platform;
    if (argc != 2 && argc != 3) return 2;
    auto context = ObjectContext::open(tests::shopModel(), Path(argv[1]));
    if (!context) return 3;
    if (argc == 3) {
        const auto count = (*context)->count(FetchRequest("Receipt"));
        if (!count) return 4;
        std::printf("%zu\n", *count);
        return 0;
    }
    for (;;) {
        auto receipts = (*context)->fetch(FetchRequest("Receipt"));
        if (!receipts) return 4;
        const auto batch = static_cast<std::int64_t>(receipts->size()) + 1;
        for (const auto& receipt : *receipts) {
            receipt->setValue("count", batch);
        }
        auto added = (*context)->insertObject("Receipt");
        added->setValue("count", batch);
        added->setValue("number", std::string(200, 'x'));
        if (!(*context)->save()) return 5;
        std::printf("%lld\n", static_cast<long long>(batch));
        std::fflush(stdout);
    }
}
