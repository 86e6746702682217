/*
 * Connects the platform's main queue to Qt: a wake-up from the queue becomes a queued call on an
 * object in the event loop's thread, which runs the pending tasks.
 */
#include <Velumo/Kit/MainQueue.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <Platform/Core/Queues/MainLoop.h>

namespace velumo {
namespace {

QPointer<QObject>& runner() {
    static QPointer<QObject> object;
    return object;
}

}  // namespace

void MainQueue::attachToEventLoop() {
    // A second attachment does nothing while the first one's object lives.
    if (runner()) return;
    auto* object = new QObject(QCoreApplication::instance());
    runner() = object;
    const QPointer<QObject> guarded(object);
    platform::MainLoop::setWakeUpHandler([guarded] {
        // Any thread: only queue a call into the event loop's thread.
        QMetaObject::invokeMethod(guarded.data(), [] { platform::MainLoop::runPending(); }, Qt::QueuedConnection);
    });
    // Runs tasks that were posted before the handler was in place.
    QMetaObject::invokeMethod(object, [] { platform::MainLoop::runPending(); }, Qt::QueuedConnection);
}

void MainQueue::detachFromEventLoop() {
    // The handler goes before the object it targets. Deleting that object clears the QPointer, so
    // attaching again works.
    platform::MainLoop::setWakeUpHandler(nullptr);
    delete runner().data();
}

void fatalError(const char* message) {
    std::fprintf(stderr, "Velumo: fatal error: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace velumo
