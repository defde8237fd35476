#include "game/config/CsvEx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/config/CsvExWrapper.h"
#include "game/config/JGameStream.h"
#include "support/LogCapture.h"

using CsvHelper::CsvEx;
using CsvHelper::Encoding;
using testing::ElementsAre;
using testing_support::LogCapture;

namespace {

// Loads `text` into a fresh table; `ok` receives the load's result.
std::unique_ptr<CsvEx> Read(const std::string& text, bool* ok = nullptr) {
    auto csv = std::make_unique<CsvEx>();
    CsvHelper::JGameStream stream(text);
    const bool loaded = csv->Load(stream, Encoding::UTF8);
    if (ok) *ok = loaded;
    return csv;
}

const std::string kHeader = "note\na,b,c\nA,B,C\nint,string,bool\n";

std::vector<std::string> Row(const CsvEx& csv, int row) {
    const auto cells = csv.m_dt.Cells(row);
    return {cells.begin(), cells.end()};
}

}  // namespace

TEST(CsvEx, HeaderFaults) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"", false, {}},
        {"note\n\nA,B\nint,int\n1,2\n", false, {}},
        {"note\na,b\n\nint,int\n", false, {}},
        {"note\na,b\nA,B\n", false, {}},
        {"note\na,b,a\nA,B,C\nint,int,int\n",
         false,
         {"第0列a和第2列a重复", "表头第一行重复！读取失败!a,b,a"}},
        {"note\na,b\nX,X\nint,int\n",
         false,
         {"第0列X和第1列X重复", "表头第二行重复！读取失败!X,X"}},
        {"note\na,,\nA,B,C\nint,int,int\n",
         false,
         {"第1列和第2列重复", "表头第一行重复！读取失败!a,,"}},
        {"\na,b\nA,B\nint,int\n", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture cap;
        bool ok = false;
        Read(c.text, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cap.Errors(), c.errors);
        EXPECT_TRUE(cap.Warnings().empty());
    }
}

TEST(CsvEx, HeaderLinesAreStored) {
    auto csv = Read("the note\nId,Name,X\n编号,名字,X\nint,string,bogus,float\n");
    EXPECT_EQ(csv->m_strNote, "the note");
    EXPECT_THAT(csv->m_strArrEName, ElementsAre("Id", "Name", "X"));
    EXPECT_THAT(csv->m_strArrCName, ElementsAre("编号", "名字", "X"));
    // One type per part of line 4, whatever the number of names.
    EXPECT_THAT(csv->m_IndexType, ElementsAre(CsvEx::TypeInt, CsvEx::TypeString, CsvEx::TypeUnknown,
                                              CsvEx::Typefloat));
}

TEST(CsvEx, DataRowsKeptSkippedAndEnded) {
    auto csv = Read(kHeader +
                    "1,x,1\n"
                    ",skipped,1\n"
                    "   ,skipped too,1\n"
                    "\t,tab is no blank,1\n"
                    "2, kept as is ,0\n"
                    "\n"
                    "3,after the empty line,1\n");
    ASSERT_EQ(csv->GetRows(), 3);
    EXPECT_THAT(Row(*csv, 0), ElementsAre("1", "x", "1"));
    EXPECT_THAT(Row(*csv, 1), ElementsAre("\t", "tab is no blank", "1"));
    EXPECT_THAT(Row(*csv, 2), ElementsAre("2", " kept as is ", "0"));
    // Real line numbers of the kept rows.
    EXPECT_EQ(csv->m_dt.Line(0), 5);
    EXPECT_EQ(csv->m_dt.Line(1), 8);
    EXPECT_EQ(csv->m_dt.Line(2), 9);
}

TEST(CsvEx, LineEndingsAndByteOrderMarks) {
    // Mixes the three kinds of line break in one text and ends without one. Counted as n / a,b /
    // A,B / int,int / 1,2 / 3,4 this is six lines, so the second data row has line number 6.
    const std::string body = "n\r\na,b\rA,B\nint,int\r\n1,2\r3,4";
    for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
        auto csv = Read(text);
        ASSERT_EQ(csv->GetRows(), 2);
        EXPECT_EQ(csv->m_strNote, "n");
        EXPECT_THAT(Row(*csv, 1), ElementsAre("3", "4"));
        EXPECT_EQ(csv->m_dt.Line(1), 6);
    }
    // "\r\r\n": the second line break ends an empty line, which ends the table.
    EXPECT_EQ(Read("n\na\nA\nint\n1\r\r\n2\n")->GetRows(), 1);

    // FF FE marks little-endian UTF-16, where an ASCII character is its own byte followed by a
    // zero. Read still asks for UTF-8, so the mark must win over the encoding passed in.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("n\na,b\nA,B\nint,int\n7,8\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    auto wide = Read(utf16);
    ASSERT_EQ(wide->GetRows(), 1);
    EXPECT_THAT(Row(*wide, 0), ElementsAre("7", "8"));
}

// The catalogue's load from bytes keeps UTF-8 bytes as they are; it must read every text
// as the stream load does.
TEST(CsvEx, BytesLoadReadsAsTheStreamLoad) {
    std::string utf16be = "\xFE\xFF";
    for (char c : std::string("n\na,b\nA,B\nint,int\n7,\"8,9\"\n")) {
        utf16be += '\0';
        utf16be += c;
    }
    const std::string texts[] = {"",
                                 "n\na,b\nA,B\nint,int\n1,2\n,x\n3,\"4,5\"",
                                 "\xEF\xBB\xBFn\r\na,b\r\nA,B\r\nint,int\r\n1,2\r\n\r\n3,4",
                                 "\xEF\xBB\xBF",
                                 utf16be,
                                 "n\na,b\nA,B\nint,int\n1,caf\xE9\n2,\xF0\x9F\x98\x80\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        bool streamOk = false;
        auto viaStream = Read(text, &streamOk);
        CsvEx viaBytes;
        EXPECT_EQ(viaBytes.LoadBytes(text, Encoding::UTF8), streamOk);
        EXPECT_EQ(viaBytes.m_strNote, viaStream->m_strNote);
        EXPECT_EQ(viaBytes.m_strArrEName, viaStream->m_strArrEName);
        ASSERT_EQ(viaBytes.GetRows(), viaStream->GetRows());
        for (int r = 0; r < viaBytes.GetRows(); ++r) {
            EXPECT_EQ(Row(viaBytes, r), Row(*viaStream, r));
            EXPECT_EQ(viaBytes.m_dt.Line(r), viaStream->m_dt.Line(r));
        }
    }
}

TEST(CsvEx, QuotedCells) {
    struct Case {
        std::string line;
        std::vector<std::string> cells;
    };
    // The character after a closing quote is skipped, so a comma there adds no empty cell:
    // 7,"x,y", gives two cells. On a line without quotes every comma separates, so 7,a,, gives
    // four, the last two empty.
    const Case cases[] = {
        {"7,abc,\"x,y\",9", {"7", "abc", "x,y", "9"}},
        {"7,\"x,y\"", {"7", "x,y"}},
        {"7,\"x,y\",", {"7", "x,y"}},
        {"7,a,,", {"7", "a", "", ""}},
        {"7,\"a\",\"b,c\"", {"7", "a", "b,c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto csv = Read(kHeader + c.line + "\n");
        ASSERT_EQ(csv->GetRows(), 1);
        EXPECT_EQ(Row(*csv, 0), c.cells);
    }
    LogCapture cap;
    auto csv = Read(kHeader + "7,\"open,end\n");
    EXPECT_THAT(cap.Errors(), ElementsAre("字符串双引号不成对!!"));
    EXPECT_THAT(Row(*csv, 0), ElementsAre("7", "open,end"));
}

TEST(CsvEx, RowCountCheck) {
    {
        LogCapture cap;
        bool ok = false;
        // Here the wide row sits in the middle and the load passes without a warning. In the next
        // block the wide row comes last and the load fails.
        auto csv = Read(kHeader + "1,a,b\n2,a,b,c\n3,a,b\n", &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(cap.Warnings().empty());
    }
    LogCapture cap;
    bool ok = true;
    auto csv = Read(kHeader + "1,a,b\n2,a,b\n3,a,b,c\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(csv->GetRows(), 3);  // the rows read stay
    EXPECT_THAT(
        cap.Warnings(),
        ElementsAre(
            "表格行数：3", "第0行：列数3，内容:1、a、b、",
            "行列不匹配，第2行：列数4，内容:3、a、b、c、",
            "Csv文件检测到行列不匹配，检测是否使用了英文逗号','，如果使用了，请改成中文逗号'，'"));
    // Line number of the mismatched row: four header lines plus the third data row give 7.
    EXPECT_EQ(csv->FailLine(), 7);
}

TEST(CsvEx, CellReaders) {
    auto csv =
        Read(kHeader + "1,true, 1,3||x|5,1_0.5_0_1,1_2_3, -42 ,+7,2147483648,1.5e2,.5,-0,x\n");
    // A bool is true for the cell "1"; the word true and a 1 with a space in front both read as
    // false.
    EXPECT_FALSE(csv->GetBoolData(0, 1));
    EXPECT_FALSE(csv->GetBoolData(0, 2));
    EXPECT_TRUE(csv->GetBoolData(0, 0));
    // The empty part and the x are dropped instead of read as 0, so four parts give two numbers.
    EXPECT_THAT(csv->GetIntArrData(0, 3, '|'), ElementsAre(3, 5));
    EXPECT_TRUE(csv->GetIntArrData(0, 40, '|').empty());
    EXPECT_EQ(csv->GetColorData(0, 4), (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(csv->GetColorData(0, 5), engine::Color::Black());
    EXPECT_EQ(csv->GetIntData(0, 6), -42);
    EXPECT_EQ(csv->GetIntData(0, 7), 7);
    EXPECT_EQ(csv->GetIntData(0, 8), 0);  // out of range
    // 2147483648 is one above the largest int, so GetIntData gives 0, while it fits an unsigned
    // int. A negative cell gives 0 here rather than wrapping round.
    EXPECT_EQ(csv->GetUIntData(0, 8), 2147483648u);
    EXPECT_EQ(csv->GetUIntData(0, 6), 0u);
    EXPECT_EQ(csv->GetIntData(0, 9), 0);
    EXPECT_FLOAT_EQ(csv->GetFloatData(0, 9), 150.0f);
    EXPECT_FLOAT_EQ(csv->GetFloatData(0, 10), 0.5f);
    EXPECT_EQ(csv->GetIntData(0, 11), 0);
    EXPECT_EQ(csv->GetFloatData(0, 12), 0.0f);
    EXPECT_EQ(csv->GetData(0, 13), "");
    EXPECT_EQ(csv->GetData(5, 0), "");
    EXPECT_EQ(csv->GetIntData(-1, 0), 0);
}

TEST(CsvEx, ParseNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Blanks around the number and one sign are allowed, blanks inside are not. Digit count alone
    // can't decide overflow: -0000000000012 has thirteen digits and is valid, while 2147483648 has
    // ten and is one too large. The pairs at the limits show that the negative side reaches one
    // further.
    const Case ints[] = {{"0", true, 0},
                         {" 12\t", true, 12},
                         {"-2147483648", true, INT32_MIN},
                         {"2147483647", true, INT32_MAX},
                         {"+", false, 0},
                         {"1 2", false, 0},
                         {"0x10", false, 0},
                         {"", false, 0},
                         {"--1", false, 0},
                         {"999999999", true, 999999999},
                         {"1234567890", true, 1234567890},
                         {"-0000000000012", true, -12},
                         {"2147483648", false, 0},
                         {"-2147483649", false, 0},
                         {"12345678x", false, 0}};
    for (const Case& c : ints) {
        SCOPED_TRACE(c.text);
        int v = 0;
        EXPECT_EQ(CsvEx::TryParseInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    float f = 0;
    EXPECT_FALSE(CsvEx::TryParseFloat("inf", f));
    EXPECT_FALSE(CsvEx::TryParseFloat("nan", f));
    EXPECT_FALSE(CsvEx::TryParseFloat("1,5", f));
    // 1e99 is well formed but beyond the largest float, about 3.4e38, so it is refused like inf.
    EXPECT_FALSE(CsvEx::TryParseFloat("1e99", f));
    EXPECT_TRUE(CsvEx::TryParseFloat(" -2.25 ", f));
    EXPECT_EQ(f, -2.25f);
}

TEST(CsvEx, TypeNames) {
    // Values 1 to 7 must survive the trip to text and back. Names are case sensitive, so Int isn't
    // int, and a value outside that range such as 9 gives empty text.
    for (int i = 1; i <= 7; ++i) {
        const auto t = static_cast<CsvEx::eTypes>(i);
        EXPECT_EQ(CsvEx::String2Type(CsvEx::Type2String(t)), t);
    }
    EXPECT_EQ(CsvEx::String2Type("Int"), CsvEx::TypeUnknown);
    EXPECT_EQ(CsvEx::String2Type(""), CsvEx::TypeUnknown);
    EXPECT_EQ(CsvEx::Type2String(CsvEx::TypeUnknown), "");
    EXPECT_EQ(CsvEx::Type2String(static_cast<CsvEx::eTypes>(9)), "");
}

TEST(CsvEx, EditAndSaveRoundTrip) {
    // The second row is a cell short and the saved text fills it up to three columns, as 2,b,
    // shows; the added row with its unset third cell likewise comes out as 9,new, at the end.
    // Column 7 doesn't exist, so that write is dropped.
    auto csv = Read(kHeader + "1,a,1\n2,b\n3,c,0\n");
    const int row = csv->AddRow();
    csv->SetData(row, 0, "9");
    csv->SetData(row, 1, "new");
    csv->SetData(row, 7, "ignored");
    CsvHelper::JGameStream out(std::make_unique<std::stringstream>());
    ASSERT_TRUE(csv->Save(out, Encoding::UTF8));
    auto* ss = static_cast<std::stringstream*>(out.GetStream());
    EXPECT_EQ(ss->str(), "note\na,b,c\nA,B,C\nint,string,bool\n1,a,1\n2,b,\n3,c,0\n9,new,");
}

TEST(CsvEx, EditingACellKeepsEarlierViews) {
    auto csv = Read(kHeader + "1,abc,1\n2,de,0\n");
    // The view points at text held by the table. An edit must therefore put the new text elsewhere
    // and leave the old bytes alone, or views already handed out would change or dangle.
    const std::string_view before = csv->GetData(0, 1);
    csv->SetData(0, 1, "a much longer text");
    csv->SetData(0, 2, "");
    EXPECT_EQ(before, "abc");
    EXPECT_THAT(Row(*csv, 0), ElementsAre("1", "a much longer text", ""));
    EXPECT_THAT(Row(*csv, 1), ElementsAre("2", "de", "0"));
    EXPECT_EQ(csv->m_dt.Line(0), 5);
}

TEST(CsvExWrapper, LoadsOnceFromBytes) {
    struct Counting : CsvHelper::CsvExWrapper {
        int builds = 0;
        void _Load() override { ++builds; }
    } table;
    EXPECT_TRUE(table.Load(kHeader + "1,a,1\n", Encoding::UTF8));
    EXPECT_TRUE(table.Load(kHeader + "1,a,1\n2,b,0\n", Encoding::UTF8));
    EXPECT_EQ(table.builds, 1);
    EXPECT_EQ(table.GetFileNums(), 1);

    Counting fresh;
    EXPECT_FALSE(fresh.Load(static_cast<CsvHelper::JGameStream*>(nullptr), Encoding::UTF8));
    EXPECT_FALSE(fresh.Load(std::string("note\n"), Encoding::UTF8));
    EXPECT_FALSE(fresh.m_bLoaded);
    EXPECT_EQ(fresh.builds, 0);
}

TEST(CsvExWrapper, PathLoadBuildsRecordsEvenOnFailure) {
    struct Counting : CsvHelper::CsvExWrapper {
        int builds = 0;
        void _Load() override { ++builds; }
    } table;
    LogCapture cap;
    EXPECT_FALSE(table.Load(std::filesystem::path("/nonexistent/table.csv"), Encoding::UTF8));
    // Unlike the load from bytes, a failed load by path still calls _Load once, and it records the
    // path it tried. An override of _Load must therefore cope with a table that has no rows.
    EXPECT_EQ(table.builds, 1);
    EXPECT_FALSE(table.m_bLoaded);
    EXPECT_EQ(table.m_strOpenPath, "/nonexistent/table.csv");
}

TEST(CsvExWrapper, SaveNeedsAPath) {
    CsvHelper::CsvExWrapper table;
    LogCapture cap;
    EXPECT_FALSE(table.Save(std::filesystem::path(), Encoding::UTF8, true));
    EXPECT_THAT(cap.Errors(), ElementsAre("CSV_Save: 请传入保存路径，因为运行时load方式为 bytes"));
    EXPECT_EQ(CsvHelper::CsvExWrapper::LoadStringWithComma("a;b;c"), "a,b,c");
    EXPECT_EQ(CsvHelper::CsvExWrapper::SaveStringWithComma("a,b"), "a;b");
}

// Table text reaches JSON output of the tools and UI text: whatever the bytes, it is valid
// UTF-8, each invalid sequence one U+FFFD.
TEST(CsvEx, TextIsDecodedToValidUtf8) {
    const std::string head = "n\na,b\nA,B\nint,string\n";
    // Writes each UTF-16 unit low byte first behind the FF FE mark. With oddByte a lone byte is
    // added, leaving half a unit at the end.
    auto le16 = [](std::u16string text, bool oddByte) {
        std::string out = "\xFF\xFE";
        for (char16_t c : text) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        if (oddByte) out += 'x';
        return out;
    };
    struct Case {
        std::string text;
        std::string want;  // cell 1 of the one row
    };
    // One invalid sequence gives one U+FFFD however many bytes it has: C0 AF is two bytes and ED
    // A0 80 three. In the cut case the comma after E4 B8 still separates cells. In UTF-16 the pair
    // D83D DE00 joins into one character, while D83D before z is replaced and the z kept.
    const Case cases[] = {
        {head + "1,caf\xE9!", "caf\xEF\xBF\xBD!"},  // a Latin-1 byte
        {head + "1,\xE4\xB8,", "\xEF\xBF\xBD"},     // a cut sequence
        {head + "1,\xC0\xAF", "\xEF\xBF\xBD"},      // overlong: one character
        {head + "1,\xED\xA0\x80", "\xEF\xBF\xBD"},  // an encoded surrogate
        {head + "1,\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {le16(u"n\na,b\nA,B\nint,string\n1,\xD83D\xDE00", false), "\xF0\x9F\x98\x80"},
        {le16(u"n\na,b\nA,B\nint,string\n1,\xD83Dz", false), "\xEF\xBF\xBDz"},
        {le16(u"n\na,b\nA,B\nint,string\n1,z", true), "z\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        auto viaStream = Read(c.text);
        CsvEx viaBytes;
        viaBytes.LoadBytes(c.text, Encoding::UTF8);
        for (const CsvEx* csv :
             {static_cast<const CsvEx*>(viaStream.get()), &static_cast<const CsvEx&>(viaBytes)}) {
            ASSERT_EQ(csv->GetRows(), 1);
            EXPECT_EQ(csv->GetData(0, 1), c.want);
        }
    }
    // Valid text is checked 16 bytes at a time: characters, cut ones and stray bytes in every
    // place against those blocks, before plain text, at the end, and after a valid one.
    const std::string kept = "\xE4\xB8\xAD", cut = "\xE4\xB8", bad = "\xEF\xBF\xBD";
    const std::string tail(40, 'z');
    // Forty paddings place the character at each offset of a 16-byte block at least twice, and the
    // 40 bytes of tail keep a full block of plain text behind it.
    for (size_t pad = 0; pad < 40; ++pad) {
        const std::string a(pad, 'a');
        const std::pair<std::string, std::string> cells[] = {
            {a + kept + tail, a + kept + tail},
            {a + cut + tail, a + bad + tail},
            {a + kept, a + kept},
            {a + cut, a + bad},
            {a + kept + tail + kept + "\xFF" + tail, a + kept + tail + kept + bad + tail},
        };
        for (const auto& [cell, want] : cells) {
            CsvEx csv;
            csv.LoadBytes(head + "1," + cell + "\n", Encoding::UTF8);
            ASSERT_EQ(csv.GetRows(), 1);
            EXPECT_EQ(csv.GetData(0, 1), want) << pad;
        }
    }
}

// The data rows of random texts, against the rules written out plainly: line breaks LF,
// CR LF or CR; rows end at an empty line; a line without a double quote splits at every
// ","; a quoted cell keeps its commas, the character before its opening quote is taken for
// a separator and the one after its closing quote is skipped; an unpaired quote takes the
// rest of the line; rows whose first cell is blanks only are left out. The reader scans 16
// bytes at a time, so the texts cross those blocks' edges everywhere.
TEST(CsvEx, DataRowsMatchTheRulesOnRandomTexts) {
    auto splitAll = [](std::string_view part, std::vector<std::string>& cells) {
        for (size_t start = 0;;) {
            const size_t comma = part.find(',', start);
            cells.emplace_back(part.substr(start, comma - start));
            if (comma == std::string_view::npos) return;
            start = comma + 1;
        }
    };
    auto splitLine = [&](std::string_view line) {
        std::vector<std::string> cells;
        if (line.find('"') == std::string_view::npos) {
            splitAll(line, cells);
            return cells;
        }
        size_t pos = 0;
        while (true) {
            const size_t open = line.find('"', pos);
            if (open == std::string_view::npos) {
                splitAll(line.substr(pos), cells);
                return cells;
            }
            // The character before the quote is left out as the separator. For 7,"x,y",9 the quote
            // is at 2, so the part is 7; the closing quote is at 6, so reading goes on at 8, with
            // 9.
            if (open > pos) splitAll(line.substr(pos, open - 1 - pos), cells);
            const size_t close = line.find('"', open + 1);
            if (close == std::string_view::npos) {
                cells.emplace_back(line.substr(open + 1));
                return cells;
            }
            cells.emplace_back(line.substr(open + 1, close - open - 1));
            // Steps over the closing quote and the separator behind it. If that reaches the end,
            // no empty cell is added, which matches the QuotedCells test.
            pos = close + 2;
            if (pos >= line.size()) return cells;
        }
    };
    struct DataRow {
        int line;
        std::vector<std::string> cells;
        bool operator==(const DataRow&) const = default;
    };
    auto expected = [&](std::string_view data) {
        std::vector<DataRow> rows;
        int lineNumber = 4;
        size_t pos = 0;
        while (pos < data.size()) {
            size_t end = pos;
            while (end < data.size() && data[end] != '\n' && data[end] != '\r')
                ++end;
            if (end == pos) break;  // an empty line ends the rows
            ++lineNumber;
            auto cells = splitLine(data.substr(pos, end - pos));
            if (!CsvEx::IsEmptyOrSpace(cells[0])) rows.push_back({lineNumber, std::move(cells)});
            pos = end;
            // CR LF counts as one break of two bytes. In CR CR LF the first CR ends the line and
            // the next round meets an empty line, which stops the loop.
            if (pos < data.size())
                pos += data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n' ? 2 : 1;
        }
        return rows;
    };

    const std::string_view pieces[] = {"a",  "17", ",", ",",        ",",   "\n",         "\r\n",
                                       "\r", "\"", " ", "\xC3\xA9", "x,y", "longer text"};
    // A fixed seed gives the same texts in each run, so a failure can be repeated. The arithmetic
    // wraps modulo 2^32, and the shift drops the lowest bits, which repeat with short periods in
    // this kind of generator.
    uint32_t seed = 12345;
    auto random = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    testing_support::LogCapture log;  // unpaired quotes are logged
    for (int round = 0; round < 3000; ++round) {
        std::string data;
        const uint32_t count = random(40);
        for (uint32_t i = 0; i < count; ++i) {
            // Mostly plain cells and commas, now and then a line break or a quote; half
            // the texts have no quote at all.
            const uint32_t pick = random(100);
            const std::string_view piece =
                pick < 70 ? pieces[random(5)] : pieces[random(std::size(pieces))];
            if (round % 2 == 0 || piece != "\"") data += piece;
        }
        SCOPED_TRACE(testing::PrintToString(data));
        // The load result isn't looked at, because rows of random width may fail the column count
        // check while the rows read stay in the table.
        const auto csv = Read(kHeader + data);
        std::vector<DataRow> got;
        for (int r = 0; r < csv->GetRows(); ++r)
            got.push_back({csv->m_dt.Line(r), Row(*csv, r)});
        ASSERT_EQ(got, expected(data));
    }
}
