#pragma once

#include <optional>

#include <Platform/Core/Operations/Operation.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The base of the library's operations, which logs when each starts and how long it took. Any thread.
///
/// A subclass's `start` calls this one first and finishes at once if it finds itself cancelled; one that can be
/// cancelled while it runs calls `finish` from its `cancel`. Without a `start` of its own, an operation simply holds
/// its queue until its owner ends it.
class ZNLAsyncOperation : public Operation {
public:
    void start() override;
    void finish() override;

    virtual bool isAsynchronous() const { return true; }
    std::optional<Date> startDate() const { return startDate_.get(); }

private:
    Locked<std::optional<Date>> startDate_;
};

}  // namespace zenop
