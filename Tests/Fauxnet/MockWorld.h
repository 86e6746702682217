#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>

#include <Fauxnet/Fauxnet.h>
#include <Tests/Support/TestSupport.h>

namespace tests {

using namespace fauxnet;
using Method = MockServer::Method;

/// A response as it came over the wire.
struct Answer {
    explicit Answer(const std::string& bytes) {
        const auto blankLine = bytes.find("\r\n\r\n");
        head = bytes.substr(0, blankLine + 2);
        body = bytes.substr(blankLine + 4);
        status = std::stoi(head.substr(head.find(' ')));
    }

    Value json() const { return tests::json(body); }

    /// The status line and the header lines.
    std::string head;
    std::string body;
    int status = 0;
};

/// The head of a JSON answer, with `extra` header lines between the two that every such answer has.
inline std::string jsonHead(std::string_view status, std::size_t length, std::string_view extra = "") {
    return fmt::format("HTTP/1.1 {}\r\nContent-Type: application/json\r\n{}Content-Length: {}\r\n", status, extra,
                       length);
}

inline Answer curl(const MockServer& server, const std::string& method, const std::string& path,
                   std::string_view body = "") {
    std::vector<std::string> words = {"curl",      "--silent", "--include",        "--noproxy", "*",
                                      "--request", method,     "--request-target", path,        server.address()};
    if (!body.empty()) words.insert(words.end(), {"--data-binary", "@-"});
    const auto outcome = runCommand(words, body);
    if (outcome.exitStatus != 0) throw Exception("curl failed", std::to_string(outcome.exitStatus));
    return Answer(outcome.output);
}

/// The default world, being served.
class MockWorld : public testing::Test {
protected:
    MockWorld() {
        server.configureDefaultResponses();
        server.start();
    }

    Answer get(const std::string& path) { return curl(server, "GET", path); }
    Answer post(const std::string& path, std::string_view body = "") { return curl(server, "POST", path, body); }
    Answer put(const std::string& path, std::string_view body = "") { return curl(server, "PUT", path, body); }
    Answer remove(const std::string& path) { return curl(server, "DELETE", path); }

    FauxnetServer server;
};

}  // namespace tests
