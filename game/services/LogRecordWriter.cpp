/*
 * Turns one log event into a JSON record, enciphers it and wraps the result in the envelope that
 * gets uploaded. GenCBLogString drives this: the common fields come first through
 * InitCbLogCommonData, then the event's own fields, then the caller's extra members. The text
 * passes through member strings that are cleared and refilled on each call, so their capacity is
 * reused, and the plain record stays readable through LastRecord until the next call.
 */
#include "game/services/LogRecordWriter.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/services/TWUtil.h"

namespace TovoGame {
namespace {

constexpr std::size_t kBuilderCapacity = 5120;

std::string Call(const std::function<std::string()>& source) {
    return source ? source() : "";
}

void RemoveTrailingComma(std::string& text) {
    if (!text.empty() && text.back() == ',') text.pop_back();
}

}  // namespace

LogRecordWriter::LogRecordWriter(LogRecordSources sources) : m_sources(std::move(sources)) {
    m_decry_data_bd.reserve(kBuilderCapacity);
    m_log_data_bd.reserve(kBuilderCapacity);
    m_escaped.reserve(kBuilderCapacity);
    m_body.reserve(kBuilderCapacity);
}

// With only_did the uid is written as the number 0 instead of a string, and the uid source is not
// asked.
void LogRecordWriter::InitCbLogCommonData(std::string& init_data, bool only_did) {
    ++m_cb_count;
    game::TWUtil::AddJsonInt(init_data, "ksid", 0);
    game::TWUtil::AddJsonInt(init_data, "active_sid", 0);
    if (only_did)
        game::TWUtil::AddJsonInt(init_data, "uid", 0);
    else
        game::TWUtil::AddJsonString(init_data, "uid", Call(m_sources.uid));
    game::TWUtil::AddJsonInt(init_data, "aid", 0);
    game::TWUtil::AddJsonLong(init_data, "timestamp",
                              m_sources.unixTime ? m_sources.unixTime() : 0);
    game::TWUtil::AddJsonString(init_data, "did", Call(m_sources.did));
    game::TWUtil::AddJsonString(init_data, "os", Call(m_sources.os));
    game::TWUtil::AddJsonString(init_data, "device", Call(m_sources.device));
    game::TWUtil::AddJsonString(init_data, "app_id", "");
    game::TWUtil::AddJsonString(init_data, "client_version", "0.1");
    char count[16];
    // Padded to three digits, not cut to them: 7 gives "007", 1000 gives "1000".
    std::snprintf(count, sizeof count, "%03d", m_cb_count);
    game::TWUtil::AddJsonString(init_data, "cb_count", count);
}

std::string LogRecordWriter::GenCBLogString(std::string_view cb_type, std::string_view content,
                                            std::optional<std::string_view> param_content,
                                            bool only_did) {
    std::string& record = m_decry_data_bd;
    record.clear();
    record += '{';
    InitCbLogCommonData(record, only_did);
    game::TWUtil::AddJsonString(record, "log_type", cb_type);

    m_escaped.clear();
    for (const char c : content) {
        if (c == '"') m_escaped += '\\';
        m_escaped += c;
    }
    const std::string_view operate = m_escaped;
    if (cb_type == "iap") {
        // For the content buy|p12|x, operate is buy and project_id is p12; what follows a second
        // bar is left out. Without a bar the whole content is operate and no project_id is
        // written.
        const std::size_t first = operate.find('|');
        game::TWUtil::AddJsonString(record, "operate", operate.substr(0, first));
        if (first != std::string_view::npos) {
            const std::string_view rest = operate.substr(first + 1);
            game::TWUtil::AddJsonString(record, "project_id", rest.substr(0, rest.find('|')));
        }
    } else {
        game::TWUtil::AddJsonString(record, "operate", operate);
    }

    // The parameter object's members join the record; anything else would break its JSON.
    std::string_view members;
    if (param_content) {
        const std::string_view p = *param_content;
        if (p.size() >= 2 && p.front() == '{' && p.back() == '}')
            members = p.substr(1, p.size() - 2);
        else
            engine::Log::Error("[LogManager] param_content is not a JSON object, dropped: " +
                               std::string(p));
    }
    // The fields so far end in a comma, so the inside of {"a":1} can be joined on directly. With
    // {} or only blanks between the braces, that comma would stand before the closing brace, which
    // JSON forbids, so it is taken off.
    if (members.find_first_not_of(" \t\r\n") != std::string_view::npos)
        record += members;
    else
        RemoveTrailingComma(record);
    record += '}';

    m_body.clear();
    // With no cipher set, the body is the plain record.
    if (m_sources.encryptUrl)
        m_sources.encryptUrl(record, m_body);
    else
        m_body = record;
    std::string& envelope = m_log_data_bd;
    envelope.clear();
    envelope += '{';
    game::TWUtil::AddJsonString(envelope, "headers", "{}");
    game::TWUtil::AddJsonString(envelope, "body", m_body);
    game::TWUtil::AddJsonString(
        envelope, "id",
        m_sources.recordId ? m_sources.recordId() : LogRecordSources::NextRecordId());
    RemoveTrailingComma(envelope);
    envelope += '}';
    return envelope;
}

}  // namespace TovoGame
