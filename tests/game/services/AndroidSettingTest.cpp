/*
 * Checks how the advertising id and the Play Services state are fetched through the Java bridge,
 * and what callers get when a link in that chain is absent. A fake backend stands in for Java: the
 * player class leads to the activity, and the activity is then passed to the proxy class's static
 * methods. Tests flip the fake's fields between calls to break one link at a time. Tests that
 * install no fake show the behaviour off Android.
 */
#include "game/services/AndroidSetting.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/app/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "game/services/ExportFunction.h"
#include "game/services/Util.h"
#include "support/LogCapture.h"

namespace {

using engine::JavaRef;
using game::AndroidSetting;

/// A Java side with the player activity and, when asked, the app's proxy class.
class FakeJava : public engine::AndroidBridge::Backend {
public:
    bool hasProxy = true;
    bool playServices = true;
    std::string idfa = "38400000-8cf0-11bd-b23e-10b96e40000d";
    bool throwOnCall = false;
    bool hasActivity = true;
    // Counts the Play Services query only; GetIdfa calls on the proxy leave it alone.
    int calls = 0;

    // Ids are arbitrary handles that the other methods check: 1 is the player class, 2 the proxy,
    // 3 the activity. An empty JavaRef means the class was not found.
    JavaRef FindClass(std::string_view name) override {
        if (name == engine::AndroidBridge::kPlayerClass) return {1};
        if (name == "tovo.android.notification.GooglePlayServiceProxy" && hasProxy) return {2};
        return {};
    }
    JavaRef GetStaticObjectField(JavaRef cls, std::string_view field) override {
        const bool activity = cls.id == 1 && field == engine::AndroidBridge::kActivityField;
        return activity && hasActivity ? JavaRef{3} : JavaRef{};
    }
    int GetStaticIntField(JavaRef, std::string_view) override { return 30; }
    bool CallStaticBool(JavaRef cls, std::string_view method, JavaRef arg) override {
        // Counted before the throw, so a call that fails is counted too.
        ++calls;
        if (throwOnCall) throw engine::JavaException("java.lang.SecurityException: denied");
        EXPECT_EQ(cls.id, 2u);
        EXPECT_EQ(method, "IsGooglePlayServicescEnable");
        EXPECT_EQ(arg.id, 3u);
        return playServices;
    }
    std::string CallStaticString(JavaRef, std::string_view method, JavaRef arg) override {
        EXPECT_EQ(method, "GetIdfa");
        EXPECT_EQ(arg.id, 3u);
        return idfa;
    }
};

class AndroidSettingTest : public testing::Test {
protected:
    // The bridge takes ownership of the fake. The returned reference is good until the backend is
    // replaced, which TearDown does.
    FakeJava& Install() {
        auto fake = std::make_unique<FakeJava>();
        FakeJava& ref = *fake;
        engine::AndroidBridge::SetBackend(std::move(fake));
        return ref;
    }
    void TearDown() override {
        engine::AndroidBridge::SetBackend(nullptr);
        engine::DeviceInfo::Reset();
    }
};

TEST_F(AndroidSettingTest, OffAndroidTheIdIsEmpty) {
    testing_support::LogCapture log;
    EXPECT_EQ(AndroidSetting::GetIdfa(), "");
    EXPECT_FALSE(AndroidSetting::IsGooglePlayServiceEnabled());
    // One error for each of the two calls above: nothing is remembered from the first failure.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "Android Player Null!"));

    // The record's "did" asks once and keeps the empty id.
    log.messages.clear();
    EXPECT_EQ(game::Util::GetAdvertiseId(), "");
    EXPECT_EQ(game::Util::GetDeviceId(), "");
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(game::ExportFunction::GetUniqDeviceId(), "");
    EXPECT_EQ(game::ExportFunction::GetOSVersion(), 0);
    // The SDK level has no fallback value, unlike GetOSVersion, which turns the same situation
    // into 0.
    EXPECT_THROW(game::Util::GetAndroidSdkLevel(), engine::JavaException);
    game::ExportFunction::SafeExit();
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(AndroidSettingTest, AdvertisingIdFromThePlayServicesProxy) {
    FakeJava& java = Install();
    EXPECT_EQ(AndroidSetting::GetIdfa(), java.idfa);
    EXPECT_EQ(AndroidSetting::GetIdfa(), java.idfa);
    // Two GetIdfa calls made one Play Services query, so the second was answered from the kept id.
    // This must be checked before the next line, which may query again.
    EXPECT_EQ(java.calls, 1) << "kept once known";
    EXPECT_TRUE(AndroidSetting::IsGooglePlayServiceEnabled());
    EXPECT_EQ(game::ExportFunction::AdvertiseId(), java.idfa);
    EXPECT_EQ(game::Util::GetAndroidSdkLevel(), 30);
}

TEST_F(AndroidSettingTest, WithoutPlayServicesTheDeviceIdServes) {
    FakeJava& java = Install();
    java.playServices = false;
    engine::DeviceFigures f;
    f.uniqueIdentifier = "device-unique";
    engine::DeviceInfo::Set(f);
    EXPECT_EQ(AndroidSetting::GetIdfa(), "device-unique");
}

TEST_F(AndroidSettingTest, FailuresGiveAnEmptyId) {
    FakeJava& java = Install();
    // Here the proxy hands back an exception's class name as ordinary text. It must not be passed
    // on as an id.
    java.idfa = "java.lang.IllegalStateException";
    EXPECT_EQ(AndroidSetting::GetIdfa(), "");

    java.throwOnCall = true;
    testing_support::LogCapture log;
    // The empty result above was not kept: this call reaches Java again, where it meets the
    // exception and logs it.
    EXPECT_EQ(AndroidSetting::GetIdfa(), "");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("java.lang.SecurityException: denied"), std::string::npos);

    java.throwOnCall = false;
    java.hasActivity = false;
    AndroidSetting::ResetState();  // forget the activity found before
    log.messages.clear();
    EXPECT_EQ(AndroidSetting::GetIdfa(), "");
    // Each absent piece has its own message, so the log tells a lost activity from a lost proxy
    // class.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Android Context Null!"});

    java.hasActivity = true;
    java.hasProxy = false;
    log.messages.clear();
    EXPECT_EQ(AndroidSetting::GetIdfa(), "");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Android GooglePlayServiceProxy NULL!"});
}

}  // namespace
