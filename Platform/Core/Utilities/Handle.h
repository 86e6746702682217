#pragma once

#include <memory>

namespace platform {

template <auto release>
struct Releaser {
    void operator()(auto* handle) const { release(handle); }
};

/// Owns a C library's object: `Handle<X509, X509_free>`.
template <class T, auto release>
using Handle = std::unique_ptr<T, Releaser<release>>;

}  // namespace platform
