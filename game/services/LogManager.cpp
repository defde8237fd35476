#include "game/services/LogManager.h"

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <exception>
#include <future>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/services/LogFileWriter.h"
#include "game/services/LogFolderUploader.h"

namespace TovoGame {
namespace {

struct HostLookup {
    int code = 0;             // getaddrinfo's result
    bool hasAddress = false;  // an IPv4 or IPv6 address came back
};

// Members are destroyed from last to first, so the uploader goes before the file writer it was
// built with. Keep `files` declared above `uploader`.
struct ClassState {
    engine::Ref<LogManager> m_instance;
    engine::Ref<engine::SceneObject> m_manager;
    bool m_is_quiting = false;
    LogUploadSettings settings;
    std::optional<LogRecordSources> sources;
    std::unique_ptr<LogSendQueue> queue;
    std::unique_ptr<LogFileWriter> files;
    std::unique_ptr<LogFolderUploader> uploader;
    // Filled by Init and emptied by PollLookup; valid() is true only between the two.
    std::future<HostLookup> lookup;
};

ClassState& State() {
    return engine::EngineContext::Part<ClassState>(engine::ResetStage::Game,
                                                   engine::PartLife::UntilReset);
}

double RealTime() {
    return engine::Time::realtimeSinceStartup();
}

// The endpoint as it may appear in the log: no user, password or query, which may carry
// credentials.
std::string RedactUrl(const std::string& url) {
    std::string out = url;
    const std::size_t cut = out.find_first_of("?#");
    if (cut != std::string::npos) out.erase(cut);
    const std::size_t scheme = out.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = out.find('@', hostStart);
    const std::size_t slash = out.find('/', hostStart);
    if (at != std::string::npos && (slash == std::string::npos || at < slash))
        out.erase(hostStart, at + 1 - hostStart);
    return out;
}

// The host of "scheme://[user@]host[:port]/...", brackets of an IPv6 literal removed.
std::string HostOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    // Without a scheme the result is empty, which Init reports as an endpoint it cannot parse.
    if (scheme == std::string::npos) return {};
    std::size_t start = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    // A bracketed literal contains colons itself, so it must be handled before the cut at ':'
    // below. "[a:b]:443" gives "a:b"; a missing closing bracket gives an empty host.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        return close == std::string::npos ? std::string() : host.substr(1, close - 1);
    }
    return host.substr(0, host.find(':'));
}

// Runs on the worker thread started by Init, because getaddrinfo blocks. It works on its own copy
// of the host and returns its findings by value, so it never touches ClassState; logging is left
// to PollLookup.
HostLookup Resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Fixing the socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    HostLookup result;
    result.code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    for (addrinfo* a = found; a != nullptr; a = a->ai_next)
        if (a->ai_family == AF_INET || a->ai_family == AF_INET6) result.hasAddress = true;
    if (found != nullptr) freeaddrinfo(found);
    return result;
}

void PollLookup() {
    ClassState& s = State();
    // A zero wait only asks whether the worker is done, so the frame is never held up. The valid()
    // test must come first: waiting on a future without a result pending is undefined.
    if (!s.lookup.valid() ||
        s.lookup.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() leaves the future invalid, so each lookup is reported at most once although this runs
    // every frame.
    const HostLookup result = s.lookup.get();
    if (result.code != 0)
        engine::Log::Error(std::string("[LogManager] dns exception!") + gai_strerror(result.code));
    else if (!result.hasAddress)
        engine::Log::Error("[LogManager]can not parse host : " + RedactUrl(s.settings.endpoint));
}

const LogRecordSources& CurrentSources() {
    ClassState& s = State();
    // Defaults are filled in only if SetRecordSources has not been called before the first use.
    if (!s.sources) s.sources = LogRecordSources::Default();
    return *s.sources;
}

}  // namespace

std::string_view CbLogTypeText(CB_LOG_TYPE type) {
    switch (type) {
        case CB_LOG_TYPE::OTHER:
            return "other";
        case CB_LOG_TYPE::LOADING:
            return "loading";
        case CB_LOG_TYPE::NEW_USER:
            return "new_user";
        case CB_LOG_TYPE::IAP:
            return "iap";
        case CB_LOG_TYPE::ERROR:
            return "error";
        case CB_LOG_TYPE::APPLE_AD:
            return "apple_ad";
        case CB_LOG_TYPE::ZellikCreateUId:
            return "zellikcreateuid";
        case CB_LOG_TYPE::ZellikEvent:
            return "zellikevent";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an int. With no
    // default label in the switch, the compiler can warn about an enumerator that has no case.
    return "other";
}

LogManager::LogManager() : m_writer(CurrentSources()) {
    m_record_cache.reserve(5120);
}

LogManager::~LogManager() = default;

// A live component is returned even while quitting; the quit flags only prevent making a new one.
// Callers therefore have to handle null, as CBLog does by dropping the event.
LogManager* LogManager::Instance() {
    ClassState& s = State();
    if (LogManager* live = s.m_instance.Get()) return live;
    if (s.m_is_quiting || engine::Application::isQuitting()) return nullptr;
    // The scene object can still exist after its component has gone, so it is looked up by name
    // before a new one is created.
    engine::SceneObject* object = engine::SceneManager::Find("LogManager");
    if (object == nullptr) object = engine::SceneObject::Create("LogManager");
    s.m_manager = object;
    auto* manager = object->AddComponent<LogManager>();
    s.m_instance = manager;
    // The routines are started here and not in Awake, so a component added to an object by other
    // means would neither be remembered in m_instance nor send anything.
    manager->StartRoutine(manager->Sender());
    manager->StartRoutine(manager->ImmediateSender());
    return manager;
}

void LogManager::CBLog(CB_LOG_TYPE cb_type, std::string_view content,
                       std::optional<std::string_view> param_content, bool immediate,
                       bool only_did) {
    CBLog(CbLogTypeText(cb_type), content, param_content, immediate, only_did);
}

void LogManager::CBLog(std::string_view cb_type, std::string_view content,
                       std::optional<std::string_view> param_content, bool immediate,
                       bool only_did) {
    if (LogManager* manager = Instance())
        manager->AddCBLog(LOG_TYPE::DEBUG, cb_type, content, param_content, immediate, only_did);
}

// Only starts the lookup. A resolver failure is logged later by PollLookup, which needs a live
// component because ImmediateSender calls it.
void LogManager::Init() {
    ClassState& s = State();
    const std::string host = HostOf(s.settings.endpoint);
    if (host.empty()) {
        engine::Log::Error("[LogManager]can not parse host : " + RedactUrl(s.settings.endpoint));
        return;
    }
    s.lookup = std::async(std::launch::async, Resolve, host);
}

void LogManager::AddCBLog(LOG_TYPE, std::string_view cb_type, std::string_view content,
                          std::optional<std::string_view> param_content, bool immediate,
                          bool only_did) {
    std::string envelope;
    try {
        envelope = GenCBLogString(cb_type, content, param_content, only_did);
    } catch (const std::exception& e) {
        // A missing cipher library must not take the game down with it.
        engine::Log::Error(std::string("[LogManager] record dropped: ") + e.what());
        return;
    }
    if (immediate) SendQueue().Enqueue(std::move(envelope));
}

std::string LogManager::GenCBLogString(std::string_view cb_type, std::string_view content,
                                       std::optional<std::string_view> param_content,
                                       bool only_did) {
    return m_writer.GenCBLogString(cb_type, content, param_content, only_did);
}

void LogManager::InitCbLogCommonData(std::string& init_data, bool only_did) {
    m_writer.InitCbLogCommonData(init_data, only_did);
}

void LogManager::SaveLog(const std::string& log) {
    FileWriter().SaveLog(log, m_log_count);
}

void LogManager::AddSaveLog(const std::string& file_name, const std::string& log) {
    FileWriter().AddSaveLog(file_name, log);
}

std::string LogManager::GetTmpLogFileName(std::int64_t time) const {
    return FileWriter().GetTmpLogFileName(time);
}

void LogManager::FinishTmpLogFile(const std::string& filename) {
    FileWriter().FinishTmpLogFile(filename);
}

void LogManager::SetUploadSettings(LogUploadSettings settings) {
    ClassState& s = State();
    s.settings = std::move(settings);
    if (s.queue) s.queue->SetSettings(s.settings);
    // Records kept for an endpoint are kept on disk too.
    if (s.queue && !s.queue->OnDisk() && IsHttpsUrl(s.settings.endpoint))
        s.queue->KeepOnDisk(LogFilePath());
    if (s.uploader) s.uploader->SetSettings(s.settings);
}

const LogUploadSettings& LogManager::UploadSettings() {
    return State().settings;
}

const LogRecordSources& LogManager::RecordSources() {
    return CurrentSources();
}

void LogManager::SetRecordSources(LogRecordSources sources) {
    State().sources = std::move(sources);
}

std::string LogManager::LogFilePath() {
    return engine::Paths::PersistentDataPath().string() + LOGFILE_DIR;
}

LogSendQueue& LogManager::SendQueue() {
    ClassState& s = State();
    if (!s.queue) {
        s.queue = std::make_unique<LogSendQueue>(s.settings, RealTime);
        // Without an endpoint nothing would ever send them: records are built, never kept.
        if (IsHttpsUrl(s.settings.endpoint)) s.queue->KeepOnDisk(LogFilePath());
    }
    return *s.queue;
}

LogFileWriter& LogManager::FileWriter() {
    ClassState& s = State();
    if (!s.files) s.files = std::make_unique<LogFileWriter>(LogFilePath());
    return *s.files;
}

LogFolderUploader& LogManager::FolderUploader() {
    ClassState& s = State();
    if (!s.uploader)
        s.uploader = std::make_unique<LogFolderUploader>(FileWriter(), s.settings, RealTime);
    return *s.uploader;
}

LogSendQueue::Counters LogManager::Counters() {
    return SendQueue().GetCounters();
}

std::size_t LogManager::SaveUnsent(double graceSeconds) {
    ClassState& s = State();
    // Without an endpoint nothing would ever send them: records are built, never posted.
    if (!s.queue || !IsHttpsUrl(s.settings.endpoint)) return 0;
    // A post the server has taken but not yet answered would be sent twice if it were
    // aborted and saved: give the posts in flight a moment to finish.
    const double giveUp = RealTime() + graceSeconds;
    while ((s.queue->GetCounters().inFlight > 0 || (s.uploader && s.uploader->Uploading())) &&
           RealTime() < giveUp) {
        engine::WebRequests::Wait(10);
        s.queue->SettleFinished();
        if (s.uploader && s.uploader->Uploading()) s.uploader->Poll();
    }
    std::vector<std::string> unsent = s.queue->TakeUnsent();
    if (unsent.empty()) {
        s.queue->RemoveFile();
        return 0;
    }
    const std::size_t limit = s.settings.queueLimit;
    const std::size_t skip = unsent.size() > limit ? unsent.size() - limit : 0;
    std::string text;
    for (std::size_t i = skip; i < unsent.size(); ++i) {
        text += unsent[i];
        text += ',';
    }
    const std::string file = LogFilePath() + "/" + LogFileWriter::LOGFILE_PREFIX +
                             std::to_string(LogFileWriter::LocalTicks()) + "_unsent" +
                             LogFileWriter::LOGFILE_SUFFIX;
    try {
        engine::Files::CreateDirectories(LogFilePath());
        engine::Files::WriteAtomic(file, text);
    } catch (const std::exception& e) {
        // The queue file still holds them for the next start.
        engine::Log::Error(std::string("[LogManager] cannot keep the unsent records: ") + e.what());
        return 0;
    }
    s.queue->RemoveFile();
    return unsent.size() - skip;
}

void LogManager::Awake() {
    // The callback captures nothing and sets a flag in the class state, so it does not depend on
    // this component. The token is kept for OnDestroy to unregister it.
    m_quitToken = engine::Application::OnQuitting([] { State().m_is_quiting = true; });
}

void LogManager::OnDestroy() {
    engine::Application::RemoveQuitting(m_quitToken);
}

engine::Routine LogManager::ImmediateSender() {
    for (;;) {
        // Both steps return without waiting for the network, which lets them run every frame.
        PollLookup();
        SendQueue().Pump();
        co_await engine::EndOfFrame{};
    }
}

engine::Routine LogManager::Sender() {
    for (;;) {
        // An empty result means the pass is still running, so it is polled once per frame until a
        // pause in seconds comes back. That pause is then waited out before the next pass.
        std::optional<double> pause = FolderUploader().BeginPass();
        while (!pause) {
            co_await engine::NextFrame{};
            pause = FolderUploader().Poll();
        }
        co_await engine::WaitSeconds{static_cast<float>(*pause)};
    }
}

}  // namespace TovoGame
