#pragma once

#include <string>
#include <string_view>

namespace engine {
namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // "... [with T = ns::Name; ...]" on GCC, "... [T = ns::Name]" on clang.
    std::string_view s = __PRETTY_FUNCTION__;
    const auto start = s.find("T = ") + 4;
    const auto end = s.find_first_of(";]", start);
    return s.substr(start, end - start);
}
}  // namespace detail

/// The class name without namespaces or template arguments' namespaces at the front.
template <class T>
std::string TypeName() {
    std::string_view full = detail::RawTypeName<T>();
    const auto angle = full.find('<');
    const auto head = full.substr(0, angle);
    const auto colon = head.rfind("::");
    if (colon != std::string_view::npos) full.remove_prefix(colon + 2);
    return std::string(full);
}

}  // namespace engine
