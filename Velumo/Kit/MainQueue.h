#pragma once

// Lets Qt's event loop run the platform's main queue, so that services, timers and views share one thread.

namespace velumo {

/// Main thread only. Call once, after the `QApplication` exists and before its event loop starts.
class MainQueue {
public:
    /// From now on every task posted to `platform::Queue::main()` runs inside Qt's event loop.
    static void attachToEventLoop();

    /// Ends the attachment; the queue keeps its tasks for the next runner.
    static void detachFromEventLoop();
};

/// Stops the program: a host or caller broke one of the library's rules.
[[noreturn]] void fatalError(const char* message);

}  // namespace velumo
