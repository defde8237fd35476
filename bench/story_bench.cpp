// Micro-benchmarks of effects, timelines and the dialogue's typewriter on a one-cell stand-in
// map: a frame with 200 running effects, a frame of a timeline with 1,000 events, the reveal of
// a 2,000-character line.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/events/TimelineMgr.h"
#include "game/hexmap/EffectMgr.h"
#include "game/ui/GuideTalkText.h"
#include "support/HexWorld.h"

namespace {

struct World {
    explicit World(const std::string& timelineEvents = "") {
        world.Map("0,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Template("Fx", R"({"name": "Fx", "children": [{"name": "Root"}]})");
        world.Template("TL", R"({"name": "TL", "components": [{"kind": "Director",
            "fields": {"duration": 100000}}]})");
        world.pkg.Write("CsvConfig/MapConfig/Timeline资源表_TimelineResCfg.csv",
                        "n\nIndex,ResPath,GridPos,NeedDestroy\na,b,c,d\nint,string,string,bool\n"
                        "60001,TL,0:0,1\n");
        world.pkg.Write("CsvConfig/MapConfig/Timeline事件表_TimelineEventCfg.csv",
                        "n\nIndex,EventId,StartFrame,EventParams,PosIndex\na,b,c,d,e\n"
                        "int,int,int,string,int\n" +
                            timelineEvents);
        world.Start();
    }
    ~World() { engine::EngineContext::Reset(); }
    testing_support::HexWorld world;
};

void BM_FrameWith200Effects(benchmark::State& state) {
    World w;
    // Started once outside the timed loop, so the measurement holds frames only.
    for (int i = 0; i < 200; ++i)
        game::EffectMgr::GetInstance().PlayEffect("Fx", {0, 0}, -1, false);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_FrameWith200Effects);

// One event a frame for the first 1,000 frames (type 3: only its log line), then none.
void BM_TimelineFrameWith1000Events(benchmark::State& state) {
    std::string rows;
    // Event id and start frame are both i: row 7 reads "60001,7,7,3:0,-1".
    for (int i = 0; i < 1000; ++i)
        rows += "60001," + std::to_string(i) + "," + std::to_string(i) + ",3:0,-1\n";
    // The rows must be complete here, since the constructor writes the table and starts the world.
    World w(rows);
    game::TimelineMgr::GetInstance().PlayTimeline(60001);
    for (auto _ : state)
        engine::FrameLoop::RunFrame(1.0f / 60);
}
BENCHMARK(BM_TimelineFrameWith1000Events);

// One frame's step of a 2,000-character CJK line, a character every frame.
void BM_Reveal2000Characters(benchmark::State& state) {
    World w;
    auto* box = engine::SceneObject::Create("TextBox");
    auto* label = box->AddComponent<engine::RichText>();
    auto* text = box->AddComponent<game::GuideTalkText>();
    text->ContextText = label;
    // The same 1/60 s is passed to Step below, which gives the pace of one character per step.
    text->SpreadSpeed = 1.0f / 60;
    std::string line;
    // Every 50th character (i = 49, 99, up to 1999) is wrapped in colour tags, so 40 of the 2,000
    // carry markup.
    for (int i = 0; i < 2000; ++i)
        line += i % 50 == 49 ? "<color=#ff0000>字</color>" : "字";
    text->StartTalk(line);
    for (auto _ : state) {
        text->Step(1.0f / 60);
        // Starts the line over once it is fully shown, so later iterations still have text to
        // reveal. The restart falls inside the timed loop.
        if (!text->playing) text->StartTalk(line);
    }
}
BENCHMARK(BM_Reveal2000Characters);

}  // namespace
