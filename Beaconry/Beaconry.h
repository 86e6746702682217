/*
 * Brings the library's public headers together so that client code needs a single include. It adds
 * no logic of its own: besides the includes it only declares the two version constants.
 */
#pragma once

// Pairing with the checkout beacon that the phone is held against:
//
//     auto& manager = beaconry::BeaconryManager::instance();
//     manager->setBeaconInfos({{uuid, beaconry::BLEBeaconInfo(uuid, -60.0, -20.0)}});
//     manager->setScanningDelegate(delegate);
//     manager->startBeaconScanning();
//     ...after didDetectCloseProximity...
//     manager->pairWithClient(client);

#include <string_view>

#include <Beaconry/EventLog/BLEEventLogger.h>
#include <Beaconry/Pairing/BLEBeaconConnection.h>
#include <Beaconry/Pairing/Beaconry.h>
#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Beaconry/Records/BLEBeaconInfo.h>
#include <Beaconry/Records/BLEScanningManagerDelegate.h>
#include <Beaconry/Records/BLEUUIDConverter.h>
#include <Beaconry/Records/BeaconryClient.h>
#include <Beaconry/Records/BeaconryError.h>
#include <Beaconry/Scanning/BeaconryManager.h>
#include <Beaconry/Signal/BLERSSIClassifier.h>
#include <Beaconry/Signal/BLERSSIFilter.h>
#include <Beaconry/Signal/BLESignalBin.h>
#include <Beaconry/Strategy/BLETimeDiscretePairingStrategy.h>
#include <Beaconry/Strategy/BeaconryContext.h>
#include <Beaconry/Strategy/BeaconryStrategy.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Beaconry/Timeline/BLETimeline.h>

namespace beaconry {

// Only declared here, so code that includes this header can read the values at run time but cannot
// use them in constant expressions. The definitions must keep the same types, or they no longer
// match.
extern const double BeaconryVersionNumber;
extern const std::string_view BeaconryVersionString;

}  // namespace beaconry
