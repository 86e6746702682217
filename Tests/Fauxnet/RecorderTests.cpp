#include <filesystem>
#include <latch>
#include <set>
#include <thread>

#include <Platform/Core/Environment/Directories.h>
#include <Tests/Fauxnet/MockWorld.h>

namespace tests {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

RecordedRequest requestTo(std::string_view url, std::string method = "GET") {
    return {.url = Url::parse(url).value(), .method = std::move(method)};
}

class Recorder : public testing::Test {
protected:
    /// Every file of the documents directory, as seen from the recorder's own.
    Names files() const {
        Names names;
        for (const auto& entry : fs::recursive_directory_iterator(root.parent_path())) {
            if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(root));
        }
        return names;
    }

    std::string contents(const Path& file) const { return std::string(asText(valueOf(readFile(root / file)))); }

    const Path root = Directories::path(Directory::documents) / "networkRecorder";
    NetworkRecorder recorder;
};

TEST_F(Recorder, WritesAnExchangeForItsOwnerAloneWithCredentialsMasked) {
    auto request = requestTo("https://bank.example:8443/a/b?x=1", "POST");
    request.headers = {{"Accept", "*/*"}, {"Authorization", "Bearer secret"}, {"cookie", "secret"}};
    request.body = toBytes("{}");
    const RecordedResponse response{404, HeaderMap{{"Reg-Token", "secret"}, {"Set-Cookie", "secret"}, {"X", "y"}}};
    const Bytes body = {0, 0xFF};

    valueOf(recorder.record(request));
    valueOf(NetworkRecorder().record(response, body, request));

    EXPECT_EQ(contents("_a_b/POST_1/request.txt"),
              "RECONSTRUCTED POST https://bank.example:8443/a/b?x=1\r\n"
              "Accept: */*\r\nAuthorization: ***\r\ncookie: ***\r\n\r\n{}");
    EXPECT_EQ(contents("_a_b/POST_1/response_404.txt"),
              "RECONSTRUCTED 404\r\nReg-Token: ***\r\nSet-Cookie: ***\r\nX: y\r\n\r\n" + std::string(asText(body)));
    EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        EXPECT_EQ(entry.status().permissions(), fs::perms(entry.is_directory() ? 0700 : 0600)) << entry;
    }
}

TEST_F(Recorder, MasksTheCredentialsOfJsonBodies) {
    auto request = requestTo("http://h/pin", "PUT");
    request.body = toBytes(R"({"newPin": "1234", "user": {"password": "hunter2", "name": "p"}})");
    const Bytes answer = toBytes(R"({"accessToken": "abc", "kept": 1})");
    valueOf(recorder.record(request));
    valueOf(recorder.record({200}, answer, request));

    EXPECT_EQ(contents("_pin/PUT_1/request.txt"), R"(RECONSTRUCTED PUT http://h/pin)"
                                                  "\r\n"
                                                  R"({"newPin":"***","user":{"password":"***","name":"p"}})");
    EXPECT_EQ(contents("_pin/PUT_1/response_200.txt"), R"(RECONSTRUCTED 200)"
                                                       "\r\n"
                                                       R"({"accessToken":"***","kept":1})");
}

TEST_F(Recorder, WritesTheEmptyLineOnlyAfterAHeaderMap) {
    auto request = requestTo("http://h");
    request.body = toBytes("body");
    valueOf(recorder.record(request));
    valueOf(recorder.record({200, HeaderMap()}, std::nullopt, request));

    EXPECT_EQ(contents("GET_1/request.txt"), "RECONSTRUCTED GET http://h\r\nbody");
    EXPECT_EQ(contents("GET_1/response_200.txt"), "RECONSTRUCTED 200\r\n\r\n");
}

TEST_F(Recorder, OnlyTheLatestEqualRequestGetsOneResponse) {
    const auto request = requestTo("http://h/a");
    const auto notHttp = requestTo("http://h/a", "PUT");
    for (const auto& each :
         {request, request, notHttp, RecordedRequest{.url = request.url}, RecordedRequest{.method = "GET"}}) {
        valueOf(recorder.record(each));
    }
    valueOf(recorder.record({200}, std::nullopt, request));
    valueOf(recorder.record({500}, std::nullopt, request));
    valueOf(recorder.record({}, std::nullopt, notHttp));
    valueOf(recorder.record({200}, std::nullopt, notHttp));
    valueOf(recorder.record({200}, std::nullopt, requestTo("http://h/never")));

    EXPECT_EQ(files(), (Names{"_a/GET_1/request.txt", "_a/GET_2/request.txt", "_a/GET_2/response_200.txt",
                              "_a/PUT_1/request.txt"}));
}

TEST_F(Recorder, StaysInsideItsDirectory) {
    for (const auto& request :
         {requestTo(".."), requestTo("..%00"), requestTo("http://h/%2E%2E%2Fx"), requestTo("http://h", "../GET")}) {
        valueOf(recorder.record(request));
    }
    EXPECT_EQ(files(), (Names{"__/GET_1/request.txt", ".._/GET_1/request.txt", "_.._x/GET_1/request.txt",
                              ".._GET_1/request.txt"}));
}

TEST_F(Recorder, ReportsWhatItCannotWrite) {
    valueOf(writeFileAtomically(root, {}));
    const auto request = requestTo("http://h/blocked");

    EXPECT_EQ(errorOf(recorder.record(request)).domain(), posixErrorDomain);
    EXPECT_EQ(errorOf(recorder.record({200}, std::nullopt, request)).domain(), posixErrorDomain);
}

TEST_F(Recorder, EightThreadsGetEightFolders) {
    constexpr int count = 8;
    std::latch together(count);
    std::vector<std::jthread> threads;
    Names expected;
    for (int number = 1; number <= count; ++number) {
        expected.insert(fmt::format("_same/GET_{}/request.txt", number));
        threads.emplace_back([&] {
            together.arrive_and_wait();
            EXPECT_TRUE(recorder.record(requestTo("http://h/same")));
        });
    }
    threads.clear();
    EXPECT_EQ(files(), expected);
}

}  // namespace
}  // namespace tests
