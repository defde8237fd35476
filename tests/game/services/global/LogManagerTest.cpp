/*
 * Checks which engine log entries a scene component copies to outlog.txt in a temporary data
 * folder. The fixture puts the component in a new scene and runs one frame, because the file is
 * opened in Start. A test then logs through engine::Log and compares the file's whole text, or the
 * errors captured when writing fails. The frame loop is global, hence the reset in TearDown.
 */
#include "game/services/global/LogManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Log;
using engine::LogLevel;

class GlobalLogManager : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::NewScene("Untitled");
        engine::SceneObject::Create("LogManager")->AddComponent<game::LogManager>();
        engine::FrameLoop::RunFrame(1.0f / 60);  // Start opens the file
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    std::string Written() const { return engine::Files::ReadText(m_data / "outlog.txt"); }

    // Constructed before SetUp and destroyed after TearDown, so the folder outlives the component
    // that writes into it.
    testing_support::TempDataDir m_data;
};

TEST_F(GlobalLogManager, CopiesErrorsMessagesAndExceptions) {
    EXPECT_EQ(game::LogManager::WriteFilePath, (m_data / "outlog.txt").string());
    Log::Info("plain 中文");
    Log::Warning("not kept");
    Log::Error("broken");
    Log::Write(LogLevel::Exception, "NullReference", "at Foo()\nat Bar()");
    Log::Write(LogLevel::Assert, "not kept either");
    // The whole text is compared, so a stray warning or assert line fails too. An exception gives
    // its message, then its stack.
    EXPECT_EQ(Written(), "plain 中文\nbroken\nNullReference\nat Foo()\nat Bar()\n");

    engine::Application::Quit();
    Log::Error("after quit");
    EXPECT_EQ(Written().find("after quit"), std::string::npos);
}

TEST_F(GlobalLogManager, StartTruncatesAnOldFile) {
    Log::Info("first run");
    engine::FrameLoop::Reset();
    engine::SceneManager::NewScene("Untitled");
    engine::SceneObject::Create("LogManager")->AddComponent<game::LogManager>();
    engine::FrameLoop::RunFrame(1.0f / 60);
    Log::Info("second run");
    EXPECT_EQ(Written(), "second run\n");
}

TEST_F(GlobalLogManager, WriteErrorsAreLoggedOnce) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    engine::FrameLoop::Reset();
    // create_symlink fails on an existing name, and SetUp's frame has already made the file.
    std::filesystem::remove(m_data / "outlog.txt");
    std::filesystem::create_symlink("/dev/full", m_data / "outlog.txt");
    engine::SceneManager::NewScene("Untitled");
    engine::SceneObject::Create("LogManager")->AddComponent<game::LogManager>();
    engine::FrameLoop::RunFrame(1.0f / 60);
    testing_support::LogCapture log;
    Log::Info("does not fit");
    const auto errors = log.Errors();
    // The report is itself an error, a level the component copies, so reporting again on each
    // failure would feed itself.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find("[LogManager] outlog write error:"), 0u) << errors[0];
}

}  // namespace
