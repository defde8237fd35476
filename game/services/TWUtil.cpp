/*
 * Sorts the device into performance classes by fixed thresholds and writes comma-terminated JSON
 * members. Android is judged by memory and clock figures, iOS by the kind and number read from the
 * model text through Util::GetiOSDeviceType. The class tests keep no state and do not exclude each
 * other, so a device can pass two of them and the order of a caller's tests decides.
 */
#include "game/services/TWUtil.h"

#include <charconv>

#include "engine/platform/DeviceInfo.h"
#include "game/services/Util.h"

namespace game {
namespace {

using engine::RuntimePlatform;

struct IosModel {
    bool parsed = false;
    Util::iOSDeviceType type = Util::iOSDeviceType::Unknown;
    int generation = 0;
};

IosModel ReadIosModel() {
    IosModel m;
    int id = 0;
    m.parsed = Util::GetiOSDeviceType(m.type, id);
    m.generation = id;
    return m;
}

}  // namespace

// On Android one weak figure is enough. On iOS a model text that cannot be read counts as low, as
// do iPhone numbers up to 8 and iPad numbers below 7.
bool TWUtil::IsLowProfileDevice() {
    const engine::DeviceFigures& d = engine::DeviceInfo::Get();
    if (d.platform == RuntimePlatform::Android)
        return d.graphicsMemoryMB < 1024 || d.processorFrequencyMHz <= 2000 ||
               d.systemMemoryMB <= 3000;
    if (d.platform == RuntimePlatform::IPhonePlayer) {
        const IosModel m = ReadIosModel();
        if (!m.parsed) return true;
        switch (m.type) {
            case Util::iOSDeviceType::iPod:
                return true;
            case Util::iOSDeviceType::iPad:
                return m.generation < 7;
            case Util::iOSDeviceType::iPhone:
                return m.generation <= 8;
            default:
                return true;
        }
    }
    return false;
}

// On Android high is ruled out first, then one strong figure suffices: 4000 MB at 1800 MHz is
// medium here and also low above.
bool TWUtil::IsMediumProfileDevice() {
    const engine::DeviceFigures& d = engine::DeviceInfo::Get();
    if (d.platform == RuntimePlatform::Android)
        return !IsHighProfileDevice() &&
               (d.processorFrequencyMHz >= 2000 || d.systemMemoryMB >= 3000);
    if (d.platform == RuntimePlatform::IPhonePlayer) {
        const IosModel m = ReadIosModel();
        return m.parsed && ((m.type == Util::iOSDeviceType::iPhone && m.generation == 9) ||
                            (m.type == Util::iOSDeviceType::iPad && m.generation == 7));
    }
    return false;
}

// Clock speed plays no part on Android, so 6000 MB with 1024 MB of graphics memory is high even at
// 1800 MHz. An iPad of number 7 passes both this and the medium test.
bool TWUtil::IsHighProfileDevice() {
    const engine::DeviceFigures& d = engine::DeviceInfo::Get();
    if (d.platform == RuntimePlatform::Android)
        return d.systemMemoryMB >= 5000 && d.graphicsMemoryMB >= 1024;
    if (d.platform == RuntimePlatform::IPhonePlayer) {
        const IosModel m = ReadIosModel();
        return m.parsed && ((m.type == Util::iOSDeviceType::iPhone && m.generation >= 10) ||
                            (m.type == Util::iOSDeviceType::iPad && m.generation >= 7));
    }
    return false;
}

namespace {

void AppendKey(std::string& ab, std::string_view key) {
    ab += '"';
    ab += key;
    ab += "\":";
}

template <class T>
void AppendNumber(std::string& ab, T value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars adds no
    // closing null, hence the append up to result.ptr.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    ab.append(digits, result.ptr);
}

}  // namespace

void TWUtil::AddJsonString(std::string& ab, std::string_view key, std::string_view value) {
    AppendKey(ab, key);
    ab += '"';
    ab += value;
    ab += "\",";
}

void TWUtil::AddJsonInt(std::string& ab, std::string_view key, int value) {
    AppendKey(ab, key);
    AppendNumber(ab, value);
    ab += ',';
}

void TWUtil::AddJsonLong(std::string& ab, std::string_view key, std::int64_t value) {
    AppendKey(ab, key);
    AppendNumber(ab, value);
    ab += ',';
}

}  // namespace game
