/*
 * Runs the csv and table commands in process through app::Main, each on a file written into a
 * temporary package, and checks the exit status and the JSON lines printed to out. Log lines and
 * the result share that stream, so their order is part of what is compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/Commands.h"
#include "support/TempPackage.h"

using testing::HasSubstr;
using testing_support::TempPackage;

TEST(CmdCsv, PrintsTheReadAndTheTable) {
    TempPackage dir;
    // Four header lines (note, names, captions, types) come before the data. Quotes keep "a,b" as
    // one cell, while 3,y,z gives three cells for two columns, which makes the status 1.
    dir.Write("t.csv", "说明\nId,Name\n编号,名字\nint,string\n1,\"a,b\"\n2,x\n3,y,z\n");
    std::ostringstream out, err;
    const int status = app::Main({"csv", (dir.Root() / "t.csv").string()}, out, err);
    EXPECT_EQ(status, 1);
    // The bad row is number 2 because rows count from 0. The table is still printed with all its
    // rows, but with loaded false.
    EXPECT_EQ(
        out.str(),
        "{\"log\":{\"level\":\"warning\",\"text\":\"表格行数：3\"}}\n"
        "{\"log\":{\"level\":\"warning\",\"text\":\"第0行：列数2，内容:1、a,b、\"}}\n"
        "{\"log\":{\"level\":\"warning\",\"text\":\"行列不匹配，第2行：列数3，内容:3、y、z、\"}}\n"
        "{\"log\":{\"level\":\"warning\",\"text\":"
        "\"Csv文件检测到行列不匹配，检测是否使用了英文逗号','，"
        "如果使用了，请改成中文逗号'，'\"}}\n"
        "{\"table\":{\"loaded\":false,\"note\":\"说明\",\"names\":[\"Id\",\"Name\"],\"captions\":["
        "\"编号\","
        "\"名字\"],\"types\":[\"int\",\"string\"],\"rows\":[[\"1\",\"a,b\"],[\"2\",\"x\"],[\"3\","
        "\"y\",\"z\"]]}}\n");
    std::ostringstream none;
    EXPECT_EQ(app::Main({"csv"}, none, err), 2);
}

TEST(CmdTable, PrintsRecordsAsTheGameHoldsThem) {
    TempPackage dir;
    // Times are written in thousandths: 1234 is read as 1.234 and 333 as 0.333. The malformed
    // entry x is kept as delay 0 and event -1.
    dir.Write("CsvConfig/MapConfig/动画事件表_AnimeEventCfg.csv",
              "n\nIndex,ResPath,DestroyTime,EventParams,EffectGridItem\nA,B,C,D,E\nint\n"
              "20002,FX/b,1234,333:10001|x,1\n20001,FX/a,0,,0\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"table", "AnimeEventConfig", "--package", dir.Root().string()}, out, err),
              0);
    const std::string text = out.str();
    EXPECT_THAT(
        text, HasSubstr("{\"table\":{\"name\":\"AnimeEventConfig\",\"loaded\":true,\"records\":{"
                        "\"20002\":{\"Index\":20002,\"ResPath\":\"FX/b\",\"DestroyTime\":1.234,"
                        "\"EventParams\":[{\"delayTime\":0.333,\"eventId\":10001},{\"delayTime\":0,"
                        "\"eventId\":-1}],\"EffectGridItem\":true},\"20001\":{"));
    // The other 20 tables are missing: their lines come first.
    EXPECT_THAT(text, HasSubstr("{\"log\":{\"level\":\"error\",\"text\":\"Package: resource path "
                                "'CsvConfig/BuildConfig/战斗单位属性表_BattleUnitCfg' names no "
                                "file in the package\"}}"));
    std::ostringstream bad;
    EXPECT_EQ(app::Main({"table", "NoSuchTable", "--package", dir.Root().string()}, bad, err), 2);
    EXPECT_EQ(app::Main({"table", "AnimeEventConfig", "--package", "/nonexistent"}, bad, err), 2);
}
