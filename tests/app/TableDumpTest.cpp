/*
 * Checks the JSON the program writes, character for character. The first test puts one small CSV
 * table at a time into a package, runs `table` on it and compares the record line, so that the
 * conversion of each kind of column shows. The second builds the same value twice, as calls to the
 * streaming writer and as a node tree for the printer, and needs equal texts. The order of keys
 * counts in both tests, as text is compared and not parsed values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "app/Commands.h"
#include "app/JsonOut.h"
#include "engine/json/Printer.h"
#include "support/TempPackage.h"

namespace {

using testing_support::TempPackage;

// The whole record output of `greenhex table` for tables of every shape the records have:
// nested maps, lists of records, fixed arrays, 64-bit keys, enumerations, escapes, emoji.
TEST(CmdTable, WritesEveryRecordShapeExactly) {
    struct Case {
        const char* table;
        const char* file;
        // Four heading lines come first: a note, the column names, a second line of labels and the
        // types. The labels show up nowhere in the output.
        const char* csv;
        // Holds no line break at the end; the comparison adds it. The literals break in mid-word
        // and the compiler joins them. Field names can differ from the column's: GridStatus comes
        // out as GroundStatus.
        const char* expected;
    };
    // Scale is divided by 10000: 11000 gives 1.1, and 12345 gives 1.2345, printed as 1.235. The
    // 1234 and 200 of Move are milliseconds, 1.234 s and 0.2 s; a produce duration of 333 is in
    // tenths, 33.3. A map key is PosX * 4294967296 + PosY, so cell (3, -2) has 12884901888 - 2 =
    // 12884901886. Fixed arrays keep empty places as empty strings, and the trailing | in
    // BtnEvents leaves a second, empty list. Records keep the file's order: level 2 before level
    // 1.
    const Case cases[] = {
        {"BuildCostConfig", "CsvConfig/BuildConfig/建筑建造信息表_BuildCostCfg.csv",
         "n\n"
         "Index,Level,RelyBuildings,BuildCostRes,RemoveGainRes,ResPath,Scale\n"
         "A,B,C,D,E,F,G\n"
         "int,int,string,string,string,string,int\n"
         "101,2,109:1,1:100:80|2:20:20,1:40,B/x\\y\tz\001,11000\n"
         "101,1,,1:50:50,,B/a,12345\n"
         "7,1,,,,,0\n",
         "{\"table\":{\"name\":\"BuildCostConfig\",\"loaded\":true,\"records\":{\"101\":{"
         "\"BuildId\":1"
         "01,\"CostDatas\":{\"2\":{\"RelyBuildings\":[{\"buildingId\":109,\"level\":1}],\"BuildCost"
         "Res\":[{\"resType\":1,\"requireNum\":100,\"costNum\":80},{\"resType\":2,\"requireNum\":20"
         ",\"costNum\":20}],\"RemoveGainRes\":[{\"resType\":1,\"gainNum\":40}],\"ResPath\":\"B/"
         "x\\\\y"
         "\\tz\\u0001\",\"Scale\":[1.1,1.1,1.1]},\"1\":{\"RelyBuildings\":[],\"BuildCostRes\":[{"
         "\"re"
         "sType\":1,\"requireNum\":50,\"costNum\":50}],\"RemoveGainRes\":[],\"ResPath\":\"B/"
         "a\",\"Sc"
         "ale\":[1.235,1.235,1.235]}}},\"7\":{\"BuildId\":7,\"CostDatas\":{\"1\":{\"RelyBuildings\""
         ":[],\"BuildCostRes\":[],\"RemoveGainRes\":[],\"ResPath\":\"\",\"Scale\":[0,0,0]}}}}}}"},
        {"TalkConfig", "CsvConfig/GuideConfig/聊天表_TalkConfig.csv",
         "n\n"
         "TalkId,StepIndex,ActorId,LayerIndex,ResPath,NameTagResPath,Move,TalkContent,AudioPath\n"
         "A,B,C,D,E,F,G,H,I\n"
         "int,int,int,int,string,string,string,string,string\n"
         "2,1,1,0,P,N,-300|7|1234|200,,\n"
         "1,2,1,2,P,N,,欢迎🙂,\n",
         "{\"table\":{\"name\":\"TalkConfig\",\"loaded\":true,\"records\":{\"2\":{\"1\":{"
         "\"TalkId\":2,\"S"
         "tepIndex\":1,\"ActorId\":1,\"LayerIndex\":0,\"ResPath\":\"P\",\"NameTagResPath\":\"N\","
         "\"pos"
         "ition\":[-300,7,0],\"duration\":1.234,\"nextStepDelay\":0.2,\"TalkContent\":\"\",\"Audio"
         "Path\":\"\"}},\"1\":{\"2\":{\"TalkId\":1,\"StepIndex\":2,\"ActorId\":1,\"LayerIndex\":2,"
         "\"ResP"
         "ath\":\"P\",\"NameTagResPath\":\"N\",\"position\":[0,0,0],\"duration\":0,"
         "\"nextStepDelay\":"
         "0,\"TalkContent\":\"欢迎🙂\",\"AudioPath\":\"\"}}}}}"},
        {"MapInfoConfig", "CsvConfig/MapConfig/地图表_MapInfoCfg.csv",
         "n\n"
         "PosX,PosY,GridType,GridStatus,CloudStatus,SpecificBuildType,ItemPath\n"
         "A,B,C,D,E,F,G\n"
         "int,int,int,int,int,string,string\n"
         "-4,0,1,2,3,,\n"
         "3,-2,1,0,1,101|109,GridItem/x\n",
         "{\"table\":{\"name\":\"MapInfoConfig\",\"loaded\":true,\"records\":{\"-17179869184\":{"
         "\"Pos"
         "X\":-4,\"PosY\":0,\"GridType\":1,\"GroundStatus\":2,\"CloudStatus\":3,\"SpecificBuildTyp"
         "e\":[],\"ItemPath\":\"\"},\"12884901886\":{\"PosX\":3,\"PosY\":-2,\"GridType\":1,"
         "\"GroundSta"
         "tus\":0,\"CloudStatus\":1,\"SpecificBuildType\":[101,109],\"ItemPath\":\"GridItem/x\"}}"
         "}}"},
        {"UIEventConfig", "CsvConfig/MapConfig/UI事件表_UIEventCfg.csv",
         "n\n"
         "Index,ResPath,BtnEvents,FailEvents,IgnoreGridPos\n"
         "A,B,C,D,E\n"
         "int,string,string,string,bool\n"
         "30001,U/P,80002:120002|,120002,0\n",
         "{\"table\":{\"name\":\"UIEventConfig\",\"loaded\":true,\"records\":{\"30001\":{\"Index\":"
         "300"
         "01,\"ResPath\":\"U/P\",\"BtnEvents\":[[80002,120002],[]],\"FailEvents\":[120002],\"Igno"
         "reGridPos\":false}}}}"},
        {"GridResConfig", "CsvConfig/MapConfig/地块属性表_GridResCfg.csv",
         "n\n"
         "Index,GroundNormalRes,GroundHalfDirtyRes,GroundFullDirtyRes,CloudRes1,CloudRes2,"
         "CloudRes3,CloudRes4,CloudRes5,GroundNormalEvents,GroundHalfEvents,GroundFullEvents,"
         "CloudEvents\n"
         "A,B,C,D,E,F,G,H,I,J,K,L,M\n"
         "int,string,string,string,string,string,string,string,string,string,string,string,string\n"
         "1,G/a,G/b,,C/a,,,,C/e,,10002|20001,,1\n",
         "{\"table\":{\"name\":\"GridResConfig\",\"loaded\":true,\"records\":{\"1\":{\"Index\":1,"
         "\"Grou"
         "ndResArr\":[\"G/a\",\"G/b\",\"\"],\"CloudResArr\":[\"C/a\",\"\",\"\",\"\",\"C/"
         "e\"],\"GroundNormalE"
         "vents\":[],\"GroundHalfEvents\":[10002,20001],\"GroundFullEvents\":[],\"CloudEvents\""
         ":[1]}}}}"},
        {"BuildResProduceConfig", "CsvConfig/BuildConfig/建筑资源产出表_BuildResProduceCfg.csv",
         "n\n"
         "BuildId,Level,ProductResInfo\n"
         "A,B,C\n"
         "int,int,string\n"
         "101,1,1:100:5\n"
         "101,3,1:60:12|2:333:1\n",
         "{\"table\":{\"name\":\"BuildResProduceConfig\",\"loaded\":true,\"records\":{\"101\":{"
         "\"Buil"
         "dId\":101,\"ProductResInfos\":{\"1\":[{\"resId\":1,\"duration\":10,\"count\":5}],\"3\":[{"
         "\"r"
         "esId\":1,\"duration\":6,\"count\":12},{\"resId\":2,\"duration\":33.3,\"count\":1}]}}}}}"},
    };
    for (const Case& c : cases) {
        // A new package for each case, so no table can lean on an earlier one.
        TempPackage dir;
        dir.Write(c.file, c.csv);
        std::ostringstream out, err;
        ASSERT_EQ(app::Main({"table", c.table, "--package", dir.Root().string()}, out, err), 0);
        const std::string text = out.str();
        // Other lines may be printed before the record line; the last match skips them.
        const size_t last = text.rfind("{\"table\"");
        ASSERT_NE(last, std::string::npos) << c.table;
        EXPECT_EQ(text.substr(last), std::string(c.expected) + "\n") << c.table;
    }
}

// The writer streams what the printer prints for the same tree.
TEST(JsonOut, WritesWhatThePrinterPrintsForTheSameTree) {
    using engine::json::Node;
    using engine::json::NodePtr;
    // Edges of the number format: -0.0004 is too small for three decimals, 1.2345 has to be
    // rounded, 1e20 is beyond a 64-bit integer, and infinity and NaN have no JSON number at all.
    const double numbers[] = {0,
                              -0.0004,
                              0.1,
                              1.2345,
                              -2.5,
                              1e20,
                              123456789.125,
                              9e15,
                              1e-9,
                              -7,
                              std::numeric_limits<double>::infinity(),
                              std::nan("")};
    NodePtr tree = Node::NewTable();
    NodePtr list = Node::NewArray();
    app::JsonOut o;
    // Writer and tree are filled in step: a member added to one must be added to the other at the
    // same place.
    o.BeginObject().Key("n").BeginArray();
    for (double d : numbers) {
        o.Float(d);
        // Float gets the raw value, while the tree gets it through DumpNumber; both ways must end
        // in the same digits.
        list->Add(app::DumpNumber(d));
    }
    o.EndArray();
    tree->Set("n", list);
    // The key holds a quote and a backslash, so the escaping of keys is compared too. The value
    // mixes control characters, two-byte and four-byte UTF-8 and a last byte, 0xFF, that valid
    // UTF-8 never has.
    o.Key("s\"\\").String("a\x01\n\xC3\xA9\xF0\x9F\x99\x82\xFF");
    tree->Set("s\"\\", NodePtr("a\x01\n\xC3\xA9\xF0\x9F\x99\x82\xFF"));
    o.Key("e").BeginObject().EndObject().Key("a").BeginArray().BeginArray().EndArray().EndArray();
    tree->Set("e", Node::NewTable());
    NodePtr nested = Node::NewArray();
    nested->Add(Node::NewArray());
    tree->Set("a", nested);
    // In size this integer is 2^53 + 1, the first that a double cannot hold, so digits would be
    // lost if Int went through a double.
    o.Key("b").Bool(false).Key("z").Null().Key("i").Int(-9007199254740993LL);
    tree->Set("b", NodePtr(false));
    tree->Set("z", Node::NewNull());
    tree->Set("i", NodePtr(-9007199254740993LL));
    o.EndObject();
    EXPECT_EQ(o.Text(), engine::json::Printer().String(*tree).value());

    // Through a stream: the same text, handed over at Flush.
    std::ostringstream sink;
    {
        // No Flush is called here: the end of the block destroys the writer, and the text must be
        // in the sink by then.
        app::JsonOut s(sink);
        s.BeginArray().Int(1).String("x").EndArray();
    }
    EXPECT_EQ(sink.str(), "[1,\"x\"]");
}

}  // namespace
