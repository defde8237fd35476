/*
 * Loads one CSV file with the game's table reader and prints what the reader holds as one JSON
 * object: the note, the column names, captions and types, then the rows. The object is printed
 * even when the load fails; its "loaded" key is then false and the exit status is 1.
 */
#include <ostream>

#include "app/Commands.h"
#include "app/JsonOut.h"
#include "app/LogLines.h"
#include "game/config/CsvEx.h"

namespace app {

// greenhex csv FILE: how the reader sees one table file.
int CmdCsv(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: greenhex csv FILE\n";
        return 2;
    }
    CsvHelper::CsvEx csv;
    bool loaded = false;
    {
        // The load's log lines are printed before the JSON, so the table is the last thing in the
        // output.
        LogLines log;
        loaded = csv.Load(std::filesystem::path(args[0]), CsvHelper::kDefaultEncoding);
        log.Print(out);
    }
    auto strings = [](JsonOut& o, const std::vector<std::string>& v) {
        o.BeginArray();
        for (const auto& s : v)
            o.String(s);
        o.EndArray();
    };
    JsonOut o;
    o.BeginObject().Key("table").BeginObject();
    o.Key("loaded").Bool(loaded).Key("note").String(csv.m_strNote);
    o.Key("names");
    strings(o, csv.m_strArrEName);
    o.Key("captions");
    strings(o, csv.m_strArrCName);
    o.Key("types").BeginArray();
    for (auto t : csv.m_IndexType)
        o.String(CsvHelper::CsvEx::Type2String(t));
    o.EndArray().Key("rows").BeginArray();
    for (int r = 0; r < csv.GetRows(); ++r) {
        o.BeginArray();
        // Cells are written as JSON strings whatever their column type.
        for (std::string_view cell : csv.m_dt.Cells(r))
            o.String(cell);
        o.EndArray();
    }
    o.EndArray().EndObject().EndObject();
    out << o.Text() << "\n";
    return loaded ? 0 : 1;
}

}  // namespace app
