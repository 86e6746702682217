#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tests {

/// A blocking TCP connection that sends and receives exact bytes, which an HTTP client would tidy up.
class RawClient {
public:
    /// Connects to a numeric `host`, at the port that ends `address`.
    explicit RawClient(std::string_view address, const char* host = "127.0.0.1") {
        const std::string port(address.substr(address.rfind(':') + 1));
        const addrinfo hints{.ai_flags = AI_NUMERICHOST, .ai_socktype = SOCK_STREAM};
        addrinfo* peer = nullptr;
        if (::getaddrinfo(host, port.c_str(), &hints, &peer) != 0) return;

        socket_ = ::socket(peer->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connected_ = ::connect(socket_, peer->ai_addr, peer->ai_addrlen) == 0;
        ::freeaddrinfo(peer);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() { ::close(socket_); }

    bool isConnected() const { return connected_; }

    void send(std::string_view bytes) const { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    /// The next response, with as much body as its "Content-Length" says; less if the server closes first.
    std::string receive() {
        while (!responseSize() && readMore()) {
        }
        const std::size_t size = responseSize().value_or(input_.size());
        while (input_.size() < size && readMore()) {
        }
        std::string response = input_.substr(0, size);
        input_.erase(0, size);
        return response;
    }

    std::string exchange(std::string_view request) {
        send(request);
        return receive();
    }

    /// Whether something has arrived, without waiting for it.
    bool hasInput() const {
        char byte = 0;
        return !input_.empty() || ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    /// Whether the server has ended the connection and nothing it sent is left to read, without waiting.
    bool hasEnded() const {
        char byte = 0;
        return input_.empty() && ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    /// Waits for more input, and tells whether the end of the connection came instead.
    bool isClosedByServer() { return input_.empty() && !readMore(); }

private:
    std::optional<std::size_t> responseSize() const {
        constexpr std::string_view blankLine = "\r\n\r\n";
        constexpr std::string_view lengthField = "Content-Length: ";
        const auto headerEnd = input_.find(blankLine);
        if (headerEnd == std::string::npos) return std::nullopt;

        std::size_t length = 0;
        if (const auto field = input_.find(lengthField); field < headerEnd) {
            std::from_chars(&input_[field + lengthField.size()], &input_[headerEnd], length);
        }
        return headerEnd + blankLine.size() + length;
    }

    bool readMore() {
        char piece[4096];
        const auto count = ::recv(socket_, piece, sizeof piece, 0);
        if (count > 0) input_.append(piece, static_cast<std::size_t>(count));
        return count > 0;
    }

    int socket_ = -1;
    bool connected_ = false;
    std::string input_;
};

}  // namespace tests
