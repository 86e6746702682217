#include <Fauxnet/Routes/EndpointServiceRouter.h>

#include <ranges>
#include <vector>

#include <fmt/format.h>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Fauxnet/Routes/Internal/PathPattern.h>

namespace fauxnet {
namespace {

constexpr std::string_view operators = R"(\^$.[](){}*+?|)";

/// The plain text that a path must start with to match `pattern`.
std::string requiredPrefix(std::string_view pattern) {
    // An alternative escapes the anchor and the slash that are put in front of the pattern.
    if (pattern.contains('|')) return {};

    const auto firstOperator = pattern.find_first_of(operators);
    std::string prefix = "/" + std::string(pattern.substr(0, firstOperator));
    if (firstOperator == std::string_view::npos) return prefix;

    // A quantifier may make the character before it optional. Cutting at a slash never splits one.
    prefix.pop_back();
    return prefix.substr(0, prefix.rfind('/') + 1);
}

}  // namespace

std::shared_ptr<EndpointService> EndpointServiceRouter::Route::service(std::string_view method) const {
    const auto entry = services.find(method);
    return entry == services.end() ? nullptr : entry->second;
}

bool EndpointServiceRouter::Route::matches(std::string_view path) const {
    if (simpleMatcher) {
        if (const auto matchesWhole = simpleMatcher->matchesWhole(path)) return *matchesWhole;
    }
    return matcher->isFoundIn(path);
}

std::shared_ptr<EndpointService> EndpointServiceRouter::service(std::string_view pattern,
                                                                std::string_view method) const {
    return table_.with([&](const Table& table) {
        const auto route = table.routes.find(pattern);
        return route == table.routes.end() ? nullptr : route->second.service(method);
    });
}

void EndpointServiceRouter::setService(std::string_view pattern, std::string_view method,
                                       std::shared_ptr<EndpointService> service) {
    addRouteIfMissing(pattern);

    // Swapping lets the earlier service, and whatever its handler holds, go outside the lock.
    table_.with([&](Table& table) {
        auto& services = table.routes.find(pattern)->second.services;
        const auto entry = services.try_emplace(std::string(method)).first;
        entry->second.swap(service);
        if (!entry->second) services.erase(entry);
    });
}

void EndpointServiceRouter::addRouteIfMissing(std::string_view pattern) {
    if (table_.with([&](const Table& table) { return table.routes.contains(pattern); })) return;

    Route route{.prefix = requiredPrefix(pattern), .isLiteral = pattern.find_first_of(operators) == pattern.npos};
    if (!route.isLiteral) {
        // Unlike "$", "\z" does not also match before a final line break.
        if (const auto expression = Regex::compile(fmt::format(R"(^/{}\z)", pattern))) {
            route.matcher.emplace(*expression);
            if (auto simple = PathPattern::parse(pattern)) {
                route.simpleMatcher = std::make_shared<const PathPattern>(std::move(*simple));
            }
        } else {
            FAUXNET_LOG(error, "ERROR: Skipping the invalid route pattern {}", pattern);
        }
    }
    table_.with([&](Table& table) {
        const auto [added, isNew] = table.routes.try_emplace(std::string(pattern), std::move(route));
        if (!isNew) return;
        if (added->second.isLiteral) {
            table.literals.try_emplace("/" + added->first, &added->second);
        } else if (added->second.matcher) {
            table.expressions.clear();
            for (const Route& each : table.routes | std::views::values) {
                if (!each.isLiteral && each.matcher) table.expressions.push_back(&each);
            }
        }
    });
}

std::shared_ptr<EndpointService> EndpointServiceRouter::matchEnpointService(std::string_view method,
                                                                            std::string_view searchPath) const {
    auto match = table_.with([&](const Table& table) -> std::shared_ptr<EndpointService> {
        if (const auto literal = table.literals.find(searchPath); literal != table.literals.end()) {
            if (auto service = literal->second->service(method)) return service;
        }
        for (const Route* route : table.expressions) {
            if (!searchPath.starts_with(route->prefix)) continue;
            if (auto service = route->service(method); service && route->matches(searchPath)) return service;
        }
        return nullptr;
    });

    if (match) {
        FAUXNET_LOG(info, "INFO: Found matching route for search path: {}", searchPath);
    } else {
        FAUXNET_LOG(warning, "WARNING: Could not match searchpath {} ", searchPath);
        FAUXNET_LOG(warning, "Rout List:\n{}", routeList());
    }
    return match;
}

std::string EndpointServiceRouter::routeList() const {
    std::vector<std::string> lines;
    table_.with([&](const Table& table) {
        for (const auto& [pattern, route] : table.routes) {
            lines.push_back(fmt::format("* {} -> {}", pattern, fmt::join(route.services | std::views::keys, ",")));
        }
    });
    return fmt::to_string(fmt::join(lines, "\n"));
}

}  // namespace fauxnet
