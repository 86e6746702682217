#pragma once

#include <concepts>

#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A campaign message or coupon: whatever names its content templates by a `contentId`.
template <class T>
concept ZNLMarketingContent = requires(const T& content) {
    { content.contentId } -> std::convertible_to<Uuid>;
};

}  // namespace zenop
