// Requests to the mock backend: raw HTTP bytes, sent over loopback to a server in this process that has the routes an
// app needs, which parses them, finds their route and answers. The harness waits for the whole answer.

#include <arpa/inet.h>
#include <netinet/in.h>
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

/// Sends the bytes, ends the sending side so that the server sees the request end, and reads until it closes.
void exchange(std::uint16_t port, platform::ByteView request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    fuzzing::expect(socket >= 0, "a socket");
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    fuzzing::expect(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
                    "the mock to accept a connection");
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t written = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) break;  // the server may close early, after a malformed header
        sent += static_cast<std::size_t>(written);
    }
    ::shutdown(socket, SHUT_WR);
    char answer[4096];
    while (::recv(socket, answer, sizeof answer, 0) > 0) {
    }
    ::close(socket);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint16_t port = startServer();
    exchange(port, fuzzing::bytesOf(data, size));
    return 0;
}
