#pragma once

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

/// A call that sends a model as JSON and, unless it is given other header fields, asks for a JSON answer:
///
///     struct ZNLPairHTTPRequest final : JSONBodyRequest<ZNLPairingRequest> {
///         explicit ZNLPairHTTPRequest(Body body) : JSONBodyRequest(RestMethodPost, "/pairings", std::move(body)) {}
///     };
template <class BodyModel>
class JSONBodyRequest : public BasicRequest {
public:
    using Body = BodyModel;

    Result<Bytes> httpBody() const override { return toBytes(encode(body)); }

    const Body body;

protected:
    JSONBodyRequest(std::string_view method, std::string path, Body body, HttpHeaders headers = acceptsAndSendsJSON())
        : BasicRequest(method, std::move(path), std::move(headers)), body(std::move(body)) {}
};

}  // namespace zenop
