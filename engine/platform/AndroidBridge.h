#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A Java class or object of the bridge; id 0 is Java's null.
struct JavaRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// A Java exception, or a call the bridge cannot make.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Static fields and methods of Android classes. Off Android no class can be reached:
/// FindClass gives null and every field read or call throws JavaException. A test (or the
/// Android build) installs its own backend.
class AndroidBridge {
public:
    /// The engine's activity class on Android and its static field holding the live activity.
    static constexpr std::string_view kPlayerClass = "org.libsdl.app.SDLActivity";
    static constexpr std::string_view kActivityField = "mSingleton";

    class Backend {
    public:
        virtual ~Backend() = default;
        /// Null when there is no such class.
        virtual JavaRef FindClass(std::string_view name) = 0;
        virtual JavaRef GetStaticObjectField(JavaRef cls, std::string_view field) = 0;
        virtual int GetStaticIntField(JavaRef cls, std::string_view field) = 0;
        virtual bool CallStaticBool(JavaRef cls, std::string_view method, JavaRef arg) = 0;
        virtual std::string CallStaticString(JavaRef cls, std::string_view method, JavaRef arg) = 0;
    };

    static JavaRef FindClass(std::string_view name);
    static JavaRef GetStaticObjectField(JavaRef cls, std::string_view field);
    static int GetStaticIntField(JavaRef cls, std::string_view field);
    static bool CallStaticBool(JavaRef cls, std::string_view method, JavaRef arg);
    static std::string CallStaticString(JavaRef cls, std::string_view method, JavaRef arg);

    /// Null goes back to the built-in backend of this platform.
    static void SetBackend(std::unique_ptr<Backend> backend);
};

}  // namespace engine
