/*
 * Brings in the models, recorder, routes, server and mock services with one include, and declares
 * the version constants. A host configures the mock through the server object and its services,
 * then starts it and connects to the address it reports.
 */
#pragma once

// A stand-in for the wallet's backend, served over HTTP on the loopback interface:
//
//     fauxnet::FauxnetServer server;
//     server.configureDefaultResponses();
//     server.loginServices()->configureJWTUserLockedResponse();
//     server.setHandler("smartphone/service/v22/qrCodes", fauxnet::MockServer::Method::post,
//                       [](const fauxnet::BackendRequest& request) { return fauxnet::jsonResponse(resolve(request));
//                       });
//     server.start();
//     connectTo(server.address());

#include <string_view>

#include <Fauxnet/Models/DateCoding.h>
#include <Fauxnet/Models/FinancialAccounts.h>
#include <Fauxnet/Models/OAuth.h>
#include <Fauxnet/Models/TestSelectors.h>
#include <Fauxnet/Models/VRXUserInformation.h>
#include <Fauxnet/Recorder/NetworkRecorder.h>
#include <Fauxnet/Routes/BackendMessage.h>
#include <Fauxnet/Routes/EndpointService.h>
#include <Fauxnet/Routes/EndpointServiceRouter.h>
#include <Fauxnet/Routes/VRXEndpoints.h>
#include <Fauxnet/Server/FauxnetServer.h>
#include <Fauxnet/Server/FauxnetServerWebApp.h>
#include <Fauxnet/World/FinancialAccountsServices.h>
#include <Fauxnet/World/LoginServices.h>
#include <Fauxnet/World/MockServer.h>
#include <Fauxnet/World/MockServices.h>
#include <Fauxnet/World/MockSettings.h>
#include <Fauxnet/World/OAuthMockServices.h>
#include <Fauxnet/World/RegistrationServices.h>
#include <Fauxnet/World/SmallServices.h>
#include <Fauxnet/World/UserInformationServices.h>

namespace fauxnet {

// The `extern` is needed because a namespace-scope constant is otherwise private to its source.
// Code that includes this header sees no value, so neither constant can be used in a constant
// expression such as a `static_assert` or an array size.
extern const double FauxnetVersionNumber;
extern const std::string_view FauxnetVersionString;

}  // namespace fauxnet
