#pragma once

#include <string>

namespace game {

/// Entry points for the platform side.
class ExportFunction {
public:
    static std::string AdvertiseId();
    static std::string GetUniqDeviceId() { return {}; }
    static void SetUniqDeviceId(const std::string& deviceId) { (void)deviceId; }
    static int GetOSVersion() { return 0; }
    /// Asks the platform to quit the application after the current frame.
    static void SafeExit();

    // Kept for the platform side's ABI; nothing reads them.
    inline static std::string m_device_id;
    inline static std::string sb_device_id = [] {
        std::string s;
        s.reserve(200);
        return s;
    }();
    inline static std::string m_ad_id;
};

}  // namespace game
