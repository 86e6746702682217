#pragma once

// A small model of shops and receipts, for the store's tests and the program that writes while it is killed.

#include <memory>

#include <Platform/ObjectStore/ObjectContext.h>

namespace tests {

/// Receipts with an attribute of every type, linked to a shop that lists them in order.
platform::ObjectModelDescription shopDescription();
std::shared_ptr<platform::ObjectModel> shopModel();

}  // namespace tests
