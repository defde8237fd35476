#pragma once

#include <stdexcept>
#include <string>

namespace engine::json {

/// Raised by node conversions that do not fit, container operations on scalars and
/// malformed binary input. Text parsing never raises: it reports by returning no node.
class JsonError : public std::runtime_error {
public:
    enum class Code {
        Conversion,    // an As... that does not fit the node
        NotSupported,  // a container operation on a node that is not that container
        OutOfRange,    // a negative position
        Format,        // binary input that is malformed or ends early; a merge into a non-table
    };

    JsonError(Code code, const std::string& what) : std::runtime_error(what), m_code(code) {}

    Code code() const { return m_code; }

private:
    Code m_code;
};

}  // namespace engine::json
