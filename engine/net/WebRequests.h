#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class WebRequest;

/// The transfers of every WebRequest in flight, advanced from the main thread only.
class WebRequests {
public:
    /// Advances every transfer without blocking; the frame loop calls it once per frame.
    static void StepAll();
    /// Waits up to `maxMs` for network activity, then steps; for loaders that must block.
    static void Wait(int maxMs);
    /// Requests started and not yet done.
    [[nodiscard]] static std::size_t InFlight();
    /// Aborts every request in flight (tests and shut-down).
    static void AbortAll();

private:
    friend class WebRequest;
    static void InitGlobal();
    static void Add(std::shared_ptr<WebRequest> request);
    /// Detaches the transfer and hands back the registry's reference.
    static std::shared_ptr<WebRequest> Remove(WebRequest& request);
};

}  // namespace engine
