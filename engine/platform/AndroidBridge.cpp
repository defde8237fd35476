/*
 * Forwards each static call to the one current backend, which lives in an engine-context part and
 * is replaced through SetBackend(). Until another is installed, a built-in backend answers that no
 * class exists.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

/// The desktop build: there is no Java side.
class Unreachable final : public AndroidBridge::Backend {
public:
    // An empty reference lets callers test for the class without catching anything; the overrides
    // below throw instead, since they have no value to give.
    JavaRef FindClass(std::string_view) override { return {}; }
    JavaRef GetStaticObjectField(JavaRef, std::string_view field) override { Fail(field); }
    int GetStaticIntField(JavaRef, std::string_view field) override { Fail(field); }
    bool CallStaticBool(JavaRef, std::string_view method, JavaRef) override { Fail(method); }
    std::string CallStaticString(JavaRef, std::string_view method, JavaRef) override {
        Fail(method);
    }

private:
    // Being noreturn lets the overrides above end without a return statement although they promise
    // a value.
    [[noreturn]] static void Fail(std::string_view member) {
        throw JavaException("no Java runtime on this platform (" + std::string(member) + ")");
    }
};

// The Java side, or its stand-in (a test's); a reset brings back the desktop's.
struct Bridge {
    std::unique_ptr<AndroidBridge::Backend> backend = std::make_unique<Unreachable>();
};

std::unique_ptr<AndroidBridge::Backend>& Current() {
    return EngineContext::Part<Bridge>(ResetStage::Services, PartLife::UntilReset).backend;
}

}  // namespace

JavaRef AndroidBridge::FindClass(std::string_view name) {
    return Current()->FindClass(name);
}

JavaRef AndroidBridge::GetStaticObjectField(JavaRef cls, std::string_view field) {
    return Current()->GetStaticObjectField(cls, field);
}

int AndroidBridge::GetStaticIntField(JavaRef cls, std::string_view field) {
    return Current()->GetStaticIntField(cls, field);
}

bool AndroidBridge::CallStaticBool(JavaRef cls, std::string_view method, JavaRef arg) {
    return Current()->CallStaticBool(cls, method, arg);
}

std::string AndroidBridge::CallStaticString(JavaRef cls, std::string_view method, JavaRef arg) {
    return Current()->CallStaticString(cls, method, arg);
}

void AndroidBridge::SetBackend(std::unique_ptr<Backend> backend) {
    // Null is swapped for a new Unreachable, so the stored pointer is not left empty and the
    // forwarding methods can use it without a check.
    Current() = backend ? std::move(backend) : std::make_unique<Unreachable>();
}

}  // namespace engine
