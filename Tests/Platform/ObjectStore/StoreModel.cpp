/*
 * Describes two linked entities as plain data and builds an object model from that description,
 * turning a failed build into an exception.
 */
#include <Tests/Platform/ObjectStore/StoreModel.h>

namespace tests {

using namespace platform;

// The relationships name each other as inverse, so renaming "shop" or "receipts" means changing
// both ends. StoreWriter looks up "Receipt", "count" and "number" by string, so the compiler won't
// catch a rename there.
ObjectModelDescription shopDescription() {
    return {{
        {.name = "Receipt",
         .attributes = {{.name = "number", .type = AttributeType::string, .optional = true, .indexed = true},
                        {.name = "count", .type = AttributeType::integer32, .defaultValue = 7},
                        {.name = "serial", .type = AttributeType::integer64},
                        {.name = "paid", .type = AttributeType::boolean},
                        {.name = "issued", .type = AttributeType::date, .optional = true},
                        {.name = "total", .type = AttributeType::decimal, .optional = true},
                        {.name = "token", .type = AttributeType::uuid, .optional = true}},
         .relationships = {{.name = "shop", .destination = "Shop", .inverse = "receipts"}}},
        {.name = "Shop",
         .attributes = {{.name = "name", .type = AttributeType::string}},
         .relationships = {{.name = "receipts", .destination = "Receipt", .inverse = "shop", .toMany = true}}},
    }};
}

// Builds a new model on each call; nothing is cached here.
std::shared_ptr<ObjectModel> shopModel() {
    auto model = ObjectModel::fromDescription(shopDescription());
    // Must come before the dereference below, which needs a result that holds a model.
    if (!model) throw std::runtime_error(model.error().description());
    return *model;
}

}  // namespace tests
