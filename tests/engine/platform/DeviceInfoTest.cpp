/*
 * Checks the parsers for Linux system files on fixed text, then the id derived from a machine id,
 * the figures read on the running Linux machine, and the Java bridge when not on Android.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include "engine/platform/AndroidBridge.h"

namespace {

using engine::DeviceInfo;

TEST(DeviceInfo, ParsesProcAndEtcTexts) {
    // 16318412 kB / 1024 is 15935.9, and the fraction is dropped.
    EXPECT_EQ(DeviceInfo::ParseMemInfoMB("MemTotal:       16318412 kB\nMemFree: 1 kB\n"), 15935);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMB("MemFree: 1 kB\n"), 0);
    // The two cores differ; the answer comes from the higher one, 3192.611, cut to whole
    // megahertz.
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("processor\t: 0\ncpu MHz\t\t: 2400.000\n"
                                          "processor\t: 1\ncpu MHz\t\t: 3192.611\n"),
              3192);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("processor\t: 0\n"), 0);
    EXPECT_EQ(DeviceInfo::ParseOsReleaseName("NAME=\"Debian GNU/Linux\"\n"
                                             "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DeviceInfo::ParseOsReleaseName("NAME=Alpine\n"), "Alpine");
}

TEST(DeviceInfo, AppSpecificIdHidesTheMachineId) {
    const std::string machine = "0123456789abcdef0123456789abcdef";
    // A trailing newline, as text read from a file often has, must not change the id.
    const std::string id = DeviceInfo::AppSpecificId(machine + "\n");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id, DeviceInfo::AppSpecificId(machine));
    EXPECT_NE(id, machine);
    EXPECT_NE(id, DeviceInfo::AppSpecificId("fedcba9876543210fedcba9876543210"));
    EXPECT_EQ(DeviceInfo::AppSpecificId(""), "");
}

TEST(DeviceInfo, ReadsThisLinuxMachine) {
    const engine::DeviceFigures f = DeviceInfo::ReadLinux();
    EXPECT_EQ(f.platform, engine::RuntimePlatform::LinuxPlayer);
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(f.operatingSystem.rfind("Linux ", 0), 0u) << f.operatingSystem;
    EXPECT_GT(f.systemMemoryMB, 0);
}

TEST(AndroidBridge, OffAndroidNothingIsReachable) {
    EXPECT_FALSE(engine::AndroidBridge::FindClass(engine::AndroidBridge::kPlayerClass));
    EXPECT_THROW(engine::AndroidBridge::GetStaticIntField({}, "SDK_INT"), engine::JavaException);
}

}  // namespace
