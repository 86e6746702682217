// Requests to the mock backend: raw HTTP bytes, sent over loopback to a server in this process that has the routes an
// app needs, which parses them, finds their route and answers. The harness waits for the whole answer.

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <Fauxnet/Server/FauxnetServer.h>
#include <Tests/Fuzz/Fuzzing.h>

namespace {

std::uint16_t startServer() {
    static fauxnet::FauxnetServer server;
    server.configureDefaultResponses();
    server.start();
    const std::string address = server.address();
    return static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
}

/// libFuzzer's timer interrupts calls now and then.
template <class Call>
auto uninterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

/// Sends the bytes, ends the sending side so that the server sees the request end, and reads until it closes.
void exchange(std::uint16_t port, platform::ByteView request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    fuzzing::expect(socket >= 0, "a socket");
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // An interrupted connection goes on by itself.
        fuzzing::expect(errno == EINTR, "the mock to accept a connection", std::strerror(errno));
        pollfd connecting{.fd = socket, .events = POLLOUT};
        uninterrupted([&] { return ::poll(&connecting, 1, -1); });
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
        fuzzing::expect(error == 0, "the mock to accept a connection", std::strerror(error));
    }
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t written =
            uninterrupted([&] { return ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL); });
        if (written <= 0) break;  // the server may close early, after a malformed header
        sent += static_cast<std::size_t>(written);
    }
    ::shutdown(socket, SHUT_WR);
    char answer[4096];
    while (uninterrupted([&] { return ::recv(socket, answer, sizeof answer, 0); }) > 0) {
    }
    ::close(socket);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint16_t port = startServer();
    exchange(port, fuzzing::bytesOf(data, size));
    return 0;
}
