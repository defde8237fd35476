/*
 * Loads package settings from JSON and checks what ServiceSettings::Current and
 * LogManager::UploadSettings give afterwards. Well-formed values take effect, while malformed ones
 * leave the defaults. The second test compares with a default-constructed ServiceSettings, so
 * values loaded by the first may not remain in force.
 */
#include "game/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/json/Parser.h"
#include "game/services/LogManager.h"
#include "support/LogCapture.h"

namespace {

using game::ServiceSettings;

TEST(ServiceSettings, PackageValuesReplaceShippedOnesWhenWellFormed) {
    const auto good = engine::json::Parser().Load(R"({"saveStringKey": "Abc#1234",
        "assetBundleMask": 17, "cryptCompressKey": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
        "logEndpoint": "https://127.0.0.1:9/log", "logCaFile": "certs/ca.pem"})");
    testing_support::LogCapture log;
    ServiceSettings::Load(*good, "/pkg");
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(ServiceSettings::Current().saveStringKey, "Abc#1234");
    EXPECT_EQ(ServiceSettings::Current().assetBundleMask, 17);
    EXPECT_EQ(TovoGame::LogManager::UploadSettings().endpoint, "https://127.0.0.1:9/log");
    // The relative path is joined to the package folder passed to Load.
    EXPECT_EQ(TovoGame::LogManager::UploadSettings().caFile, "/pkg/certs/ca.pem");
}

TEST(ServiceSettings, MalformedValuesAreLoggedAndTheShippedOnesKept) {
    const auto bad = engine::json::Parser().Load(
        R"({"saveStringKey": "short", "assetBundleMask": 300, "cryptCompressKey": "xyz"})");
    testing_support::LogCapture log;
    ServiceSettings::Load(*bad, "/pkg");
    // One error for each refused value: a bad one does not keep the values after it from being
    // checked.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(ServiceSettings::Current().saveStringKey, ServiceSettings{}.saveStringKey);
    EXPECT_EQ(ServiceSettings::Current().assetBundleMask, ServiceSettings{}.assetBundleMask);
    EXPECT_EQ(ServiceSettings::Current().cryptCompressKey, ServiceSettings{}.cryptCompressKey);
}

}  // namespace
