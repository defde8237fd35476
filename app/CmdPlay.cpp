#include <exception>
#include <ostream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace app {
namespace {

// Until the window exists, play shows a short headless session: the start-up, a few
// seconds of frames and the developer keys, printed as they happen.
void HeadlessDemo(std::ostream& out, float frameTime) {
    auto frames = [&](int n) {
        for (int i = 0; i < n && engine::FrameLoop::RunFrame(frameTime); ++i) {
        }
    };
    out << "greenhex: no window yet; playing a headless demo of the default package\n";
    frames(60);
    for (auto key : {engine::KeyCode::F, engine::KeyCode::G, engine::KeyCode::K}) {
        engine::Input::QueueKeyTap(key);
        frames(30);
    }
    out << "greenhex: demo ended after " << engine::Time::frameCount() << " frames ("
        << engine::Time::time() << " s of game time)\n";
}

}  // namespace

int CmdPlay(const Args& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    if (!ParseRunOptions(args, options, err)) return 2;
    const int token = engine::Log::Subscribe([&out](const engine::LogMessage& m) {
        out << "[frame " << engine::Time::frameCount() << "] " << engine::LogLevelName(m.level)
            << ": " << m.text << "\n";
    });
    int status = 0;
    try {
        GameSession session;
        if (!session.Begin(options, err)) {
            status = 2;
        } else {
            HeadlessDemo(out, session.frameTime);
        }
    } catch (const std::exception& e) {
        err << "greenhex: internal failure: " << e.what() << "\n";
        status = 1;
    }
    engine::Log::Unsubscribe(token);
    return status;
}

}  // namespace app
