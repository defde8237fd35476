/*
 * Turns strings and doubles into JSON tokens, returned as text and with no state kept between
 * calls.
 */
#include "app/JsonText.h"

#include <cmath>
#include <cstdio>

namespace app {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    // JSON has no token for NaN or infinity.
    if (!std::isfinite(value)) return "null";
    double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", rounded);
    std::string s = buf;
    // 1.500 loses two zeros and becomes 1.5; 2.000 stops at "2.", whose point goes next.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace app
