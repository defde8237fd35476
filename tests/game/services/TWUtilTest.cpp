/*
 * Checks how TWUtil sorts devices into low, medium and high from the figures held in DeviceInfo.
 * Each row installs its figures, asks the three questions and resets DeviceInfo. The answers are
 * independent of each other, so a device can fall into two classes or, like the desktop, into
 * none.
 */
#include "game/services/TWUtil.h"

#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"

namespace {

using engine::RuntimePlatform;
using game::TWUtil;

struct Classes {
    bool low, medium, high;
    bool operator==(const Classes&) const = default;
};

Classes Classify(engine::DeviceFigures f) {
    engine::DeviceInfo::Set(std::move(f));
    const Classes c{TWUtil::IsLowProfileDevice(), TWUtil::IsMediumProfileDevice(),
                    TWUtil::IsHighProfileDevice()};
    // The questions read the installed figures, so the reset has to wait until the answers are
    // stored in c. It keeps one row's device from reaching the next.
    engine::DeviceInfo::Reset();
    return c;
}

engine::DeviceFigures Android(int gpuMB, int cpuMHz, int ramMB) {
    engine::DeviceFigures f;
    f.platform = RuntimePlatform::Android;
    f.graphicsMemoryMB = gpuMB;
    f.processorFrequencyMHz = cpuMHz;
    f.systemMemoryMB = ramMB;
    return f;
}

// Only the model is filled in, since family and first number decide the iOS rows: iPhone8 is low,
// iPhone9 medium and iPhone12 high.
engine::DeviceFigures Ios(const char* model) {
    engine::DeviceFigures f;
    f.platform = RuntimePlatform::IPhonePlayer;
    f.model = model;
    return f;
}

TEST(TWUtil, DeviceClasses) {
    // The Android bounds overlap: at 4000 MB, 2000 MHz is both low and medium, while 2400 MHz is
    // just medium. Cutting graphics memory from 2048 to 512 turns the big device from high into
    // low and medium. An iOS model without a number counts as low.
    const struct {
        const char* what;
        engine::DeviceFigures device;
        Classes want;
    } cases[] = {
        {"android small", Android(512, 1800, 2000), {true, false, false}},
        {"android edge: 2000 MHz, 4000 MB", Android(2048, 2000, 4000), {true, true, false}},
        {"android mid", Android(2048, 2400, 4000), {false, true, false}},
        {"android big", Android(2048, 2800, 6000), {false, false, true}},
        {"android much ram, little gpu", Android(512, 2800, 6000), {true, true, false}},
        {"iphone 8", Ios("iPhone8,1"), {true, false, false}},
        {"iphone 9", Ios("iPhone9,1"), {false, true, false}},
        {"iphone 12", Ios("iPhone12,1"), {false, false, true}},
        {"ipad 6", Ios("iPad6,3"), {true, false, false}},
        {"ipad 7: both", Ios("iPad7,1"), {false, true, true}},
        {"ipod", Ios("iPod9,1"), {true, false, false}},
        {"unparsed", Ios("iPhone"), {true, false, false}},
        {"desktop", engine::DeviceInfo::ReadLinux(), {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Classify(c.device), c.want);
    }
}

}  // namespace
