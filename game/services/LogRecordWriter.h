#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/services/LogRecordSources.h"

namespace TovoGame {

/// Builds log records and their envelopes. Holds the per-instance record count and the
/// reused builders of one LogManager; main thread only.
class LogRecordWriter {
public:
    explicit LogRecordWriter(LogRecordSources sources);

    /// The envelope {"headers":"{}","body":"B","id":"I"} of one record of type `cb_type`; `content`
    /// is the event text, `param_content` a JSON object text whose members are appended.
    std::string GenCBLogString(std::string_view cb_type, std::string_view content,
                               std::optional<std::string_view> param_content, bool only_did);

    /// Raises the record count and appends "ksid" .. "cb_count", each followed by ",".
    void InitCbLogCommonData(std::string& init_data, bool only_did);

    /// The record text of the last envelope, before enciphering.
    [[nodiscard]] const std::string& LastRecord() const { return m_decry_data_bd; }
    [[nodiscard]] int CbCount() const { return m_cb_count; }

private:
    LogRecordSources m_sources;
    int m_cb_count = 0;
    std::string m_decry_data_bd;
    std::string m_log_data_bd;
    std::string m_escaped;
    std::string m_body;
};

}  // namespace TovoGame
