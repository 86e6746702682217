/*
 * Loads a video view's embed page from an HTTP server on loopback and checks the address asked
 * for, the page title and the request's timeout. The server echoes the path and query of a request
 * as the title, so the same address is checked at both ends: in the server's list and in the web
 * view. Server and view are driven by the one event loop of the test's thread, so answers go out
 * while the test waits.
 */
#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <Velumo/Components/YouTubePlayerView.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/WebEngine/WebEngineView.h>

namespace tests {
namespace {

using namespace velumo;

/// Answers every request on loopback with a page whose title is the requested path and query.
class PageServer {
public:
    PageServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    // "GET /a?b HTTP/1.1" gives "/a?b"; a head without a space gives an empty
                    // target, as value() tolerates a missing index.
                    const QByteArray target = head.split(' ').value(1);
                    // Browsers ask for this icon unprompted, which would upset the exact
                    // comparison of the list.
                    if (target != "/favicon.ico") requested.push_back(QString::fromUtf8(target));
                    const QByteArray body = "<html><head><title>" + QString::fromUtf8(target).toHtmlEscaped().toUtf8() +
                                            "</title></head></html>";
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString address() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }
    std::vector<QString> requested;

private:
    QTcpServer server_;
};

TEST(WebEngine, AVideoViewLoadsTheEmbedPageOfALocalServer) {
    // Qt needs this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int argc = 1;
    char name[] = "VelumoWebEngineTests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    MainQueue::attachToEventLoop();
    installWebEngine();

    PageServer server;
    YouTubePlayerView::setEmbedHost(server.address());
    YouTubePlayerView video(QRect(0, 0, 320, 180));
    video.show();
    auto* web = dynamic_cast<WebEngineView*>(video.webView());
    ASSERT_TRUE(web);
    video.loadVideo("abc/def");
    // The optional is empty until a load has ended, so a failed load also stops the wait and is
    // told apart below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->lastLoadSucceeded().has_value(); }, 60000));
    EXPECT_TRUE(*web->lastLoadSucceeded());
    EXPECT_EQ(server.requested, std::vector<QString>{"/embed/abc%2Fdef?rel=0"});
    EXPECT_EQ(web->title(), "/embed/abc%2Fdef?rel=0");
    EXPECT_EQ(web->request()->timeoutInterval, 60);
    MainQueue::detachFromEventLoop();
}

}  // namespace
}  // namespace tests
