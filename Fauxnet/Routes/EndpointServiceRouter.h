#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Fauxnet/Routes/EndpointService.h>
#include <Platform/Core/Text/Regex.h>
#include <Platform/Core/Utilities/Locked.h>

namespace fauxnet {

class PathPattern;

/// The route table: which service answers which path pattern and method. Any thread, a service's handler included.
///
/// A pattern is a regular expression for a whole path without its leading "/", such as "v1/users/(.+)". One that does
/// not compile is logged and never matches.
class EndpointServiceRouter {
public:
    /// What is stored under exactly these two texts, or null.
    std::shared_ptr<EndpointService> service(std::string_view pattern, std::string_view method) const;

    /// Replaces the earlier service; null removes it.
    void setService(std::string_view pattern, std::string_view method, std::shared_ptr<EndpointService> service);

    /// The service for a request, or null; either outcome is logged. Of several matching patterns, any may answer.
    std::shared_ptr<EndpointService> matchEnpointService(std::string_view method, std::string_view searchPath) const;

private:
    struct Route {
        /// What every matching path starts with. It rules most routes out without running their expression.
        std::string prefix;
        /// Whether the pattern is plain text, which matches only the path "/" and itself.
        bool isLiteral = false;
        /// Used under the table's lock.
        mutable std::optional<RegexMatcher> matcher;
        /// The same pattern in steps of its own, where it is simple enough; null otherwise.
        std::shared_ptr<const PathPattern> simpleMatcher;
        std::map<std::string, std::shared_ptr<EndpointService>, std::less<>> services;

        std::shared_ptr<EndpointService> service(std::string_view method) const;
        bool matches(std::string_view path) const;
    };
    using Routes = std::map<std::string, Route, std::less<>>;

    struct Table {
        Routes routes;
        /// The literal routes by the path that each matches.
        std::map<std::string, const Route*, std::less<>> literals;
        /// The other routes that may match, in the order of `routes`.
        std::vector<const Route*> expressions;
    };

    void addRouteIfMissing(std::string_view pattern);
    std::string routeList() const;

    Locked<Table> table_;
};

}  // namespace fauxnet
