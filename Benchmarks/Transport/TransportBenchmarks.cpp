/*
 * Measures what the backend service adds to an HTTP request. One scripted backend answers both
 * sides: ours hands the request to the service and runs the main loop until the callback has come,
 * while the yardstick performs its GET on a single libcurl handle.
 */
#include <curl/curl.h>

#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Utilities/Handle.h>
#include <Simulators/Backend/ScriptedBackend.h>
#include <ZenopLib/Commons/Version.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendDefaultService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>

namespace benchmarks {
namespace {

using namespace zenop;

// A failed request can end sooner than a complete one, so it must not pass for a time.
void require(bool succeeded) {
    if (!succeeded) throw Exception("BenchmarkException", "The request failed.");
}

// A small GET up to its completion on the main queue, against a bare libcurl handle that sends the same request line
// and header fields to the same kept-alive server.
const Ratio transport("transport", 1.8, [] {
    simulators::ScriptedBackend backend;
    backend.stopRecording();
    backend.always(
        "GET /smartphone/service/v22/info",
        simulators::Answer::json(R"({"version": "22.3.1"})").withHeader("Date", formatHttpDate(Clock::now())));

    const auto service = ZNLBackendDefaultService::create(std::make_shared<ZNLBackendServiceDefaultConfiguration>(
        ZNLBackendServiceDefaultConfiguration::Values{backend.url()}));
    service->setAuthenticationToken("token");
    const auto ours = [&] {
        // The callback writes to this local by reference, so `ours` must not return before it has
        // been called.
        bool isDone = false;
        service->executeRequest(HTTPRequestTransformer::znlRawBackendRequest(ZNLServiceInfoHTTPRequest()),
                                [&](const auto&, const std::optional<Error>& error) {
                                    require(!error);
                                    isDone = true;
                                });
        MainLoop::runUntil([&] { return isDone; });
    };

    const Handle<CURL, curl_easy_cleanup> handle(curl_easy_init());
    curl_easy_setopt(handle.get(), CURLOPT_URL,
                     (backend.url().toString() + ZNLServiceInfoHTTPRequest().path()).c_str());
    curl_easy_setopt(handle.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(handle.get(), CURLOPT_ACCEPT_ENCODING, "");
    // As ours does: without it, libcurl swaps the handler of SIGPIPE in and out around every transfer.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    // libcurl copies each line into the list but not the list itself, so `headers` has to live
    // until the last transfer.
    const Handle<curl_slist, curl_slist_free_all> headers([] {
        curl_slist* lines = nullptr;
        for (const std::string& line :
             {std::string("Accept: application/json"), "X-ZENOP-SATCHEL-LIB-VERSION: " + znlVersion(),
              std::string("Authorization: Bearer token")}) {
            lines = curl_slist_append(lines, line.c_str());
        }
        return lines;
    }());
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    // Returning the full count tells libcurl that the data was consumed; any other count would
    // abort the transfer. The plus turns the lambda into a plain function pointer, which a
    // variadic function needs.
    curl_easy_setopt(
        handle.get(), CURLOPT_WRITEFUNCTION, +[](char*, std::size_t, std::size_t size, void*) { return size; });
    const auto bare = [&] { require(curl_easy_perform(handle.get()) == CURLE_OK); };

    // Finding the batch size sends each side's first requests, so opening the connections stays
    // out of the rounds.
    return compare({ours}, {bare});
});

}  // namespace
}  // namespace benchmarks
