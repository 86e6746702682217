/*
 * Times the assembly of a home stream from 2,000 messages against one from 200. HomeStream builds
 * the decoded messages and their templates beforehand, so the timed part is the assembly call
 * alone. Each message comes with placeholder values, and each of its template's texts names four
 * placeholders to fill in.
 */
#include <memory>
#include <string>
#include <vector>

#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingFunction.h>

namespace benchmarks {
namespace {

using namespace zenop;

struct NoContacts final : ZNLContactBookService {
    // Finds no name for any number, so no real contact lookup enters the timing.
    std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view) override { return std::nullopt; }
};

/// A home stream of `count` messages, each with a template of 20 texts.
struct HomeStream {
    explicit HomeStream(int count) {
        std::vector<ZNLHomestreamMessageDataFromSAS> items;
        std::vector<Dictionary::Entry> contents;
        for (int index = 0; index < count; ++index) {
            const Uuid contentId = Uuid::random();
            // Doubled braces are fmt's escape for literal ones. Message 7 gets the list L7, the
            // text "Message 7" and the number +41797. The result is dereferenced unchecked, so
            // this JSON must stay decodable when the model changes.
            items.push_back(*decode<ZNLHomestreamMessageDataFromSAS>(fmt::format(
                R"({{"contentId": "{}", "listId": "L{}", "messageCreateDate": 1767225600, "messageType": "p2p",
                     "msgText": "Message {}", "stampCurrent": 3, "p2pMobilePhoneNumber": "+4179{}",
                     "variablePlaceHolders": {{"stringValues": [{{"name": "NAME", "value": "Anna"}}],
                                               "numberValues": [{{"style": "DECIMAL", "name": "LIMIT_PERCENTAGE",
                                                                  "maximumFractionDigits": 2, "value": 12.5}}]}}}})",
                contentId, index, index, index)));
            std::vector<Dictionary::Entry> texts;
            for (int text = 0; text < 20; ++text) {
                texts.emplace_back(fmt::format("text{}", text),
                                   fmt::format("@MSG_TEXT@ for @NAME@: @STMP_CUR@ of @LIMIT_PERCENTAGE@ ({})", text));
            }
            // The key is built from the message's own contentId, which ties this template to that
            // one message. The large stream therefore holds 2,000 templates with 40,000 texts in
            // all.
            contents.emplace_back(
                contentIdentifier(contentId, ZNLEnumeratedMarketingMessageContentTemplateSuffix::homeStream),
                Dictionary(std::move(texts)));
        }
        messages.items = std::move(items);
        templates = Dictionary(std::move(contents));
    }

    ZNLListHomestreamMessageDataFromSAS messages;
    ZNLContentTemplates templates;
};

/// Assembly must grow with the number of messages, not with its square.
const Ratio marketingGrowth("marketing-growth", 12, [] {
    const auto function = ZNLMobileMarketingFunction::create(std::make_shared<ZNLPlaceholderDefaultProcessor>(),
                                                             std::make_shared<NoContacts>());
    const HomeStream large(2'000);
    const HomeStream small(200);
    // With ten times the messages, linear assembly takes about 10 times as long and quadratic
    // assembly about 100 times, so the two are easy to tell apart.
    return compare({[&] { DoNotOptimize(function->assembleHomeStreamItems(large.messages, large.templates)); }},
                   {[&] { DoNotOptimize(function->assembleHomeStreamItems(small.messages, small.templates)); }}, 11);
});

}  // namespace
}  // namespace benchmarks
