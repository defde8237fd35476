#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, Other };

/// What the game may learn about the device. Figures the platform cannot tell are 0 or "".
struct DeviceFigures {
    RuntimePlatform platform = RuntimePlatform::Other;
    std::string model;            // "Standard PC (Q35 + ICH9, 2009)", "iPhone10,3"
    std::string operatingSystem;  // "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)"
    int graphicsMemoryMB = 0;
    int systemMemoryMB = 0;
    int processorFrequencyMHz = 0;
    std::string uniqueIdentifier;  // stable per machine and game, not the raw machine id
};

/// Device figures, read once from /proc, /sys, /etc and uname on Linux.
class DeviceInfo {
public:
    static const DeviceFigures& Get();
    /// Replaces the figures (tests, or a platform that knows better, e.g. the renderer's
    /// graphics memory). Reset goes back to reading the machine.
    static void Set(DeviceFigures figures);
    static void Reset();

    static DeviceFigures ReadLinux();

    /// MemTotal of a /proc/meminfo text in megabytes; 0 when absent.
    static int ParseMemInfoMB(std::string_view meminfo);
    /// The highest "cpu MHz" of a /proc/cpuinfo text, whole megahertz; 0 when absent.
    static int ParseCpuInfoMHz(std::string_view cpuinfo);
    /// PRETTY_NAME (or NAME) of an os-release text, unquoted; "" when absent.
    static std::string ParseOsReleaseName(std::string_view osRelease);
    /// The per-game identifier derived from a machine id (HMAC-SHA256 keyed by the machine
    /// id, as systemd advises, so the raw id never leaves the machine); "" for no id.
    static std::string AppSpecificId(std::string_view machineId);
};

}  // namespace engine
