/*
 * Loads the tables through CsvManager and prints the records of one of them as JSON, after the log
 * lines of the load. A table that did not load is still printed, with "loaded" false, and the
 * status stays 0; only bad arguments or no package give 2.
 */
#include <ostream>

#include "app/Commands.h"
#include "app/JsonOut.h"
#include "app/LogLines.h"
#include "app/PackageArg.h"
#include "app/TableDump.h"
#include "game/config/CsvManager.h"

namespace app {

// greenhex table NAME [--package DIR]: the records of one table after CsvManager.Init.
int CmdTable(const Args& argsIn, std::ostream& out, std::ostream& err) {
    Args args = argsIn;
    auto package = TakePackageArg(args, err);
    if (!package) return 2;
    // A wrong number of arguments gives -1 and joins the unknown names, so one usage text with the
    // list of names serves both.
    const int type = args.size() == 1 ? CsvHelper::CsvManager::TypeByName(args[0]) : -1;
    if (type < 0) {
        err << "usage: greenhex table NAME [--package DIR]\nNAME is one of:";
        for (int i = 0; i < CsvHelper::kCsvTypeCount; ++i)
            err << " " << CsvHelper::CsvManager::TypeName(static_cast<CsvHelper::eCsvType>(i));
        err << "\n";
        return 2;
    }
    // Init takes no package argument, so the current one has to be set before it runs.
    engine::Package::SetCurrent(std::move(package));
    auto& manager = CsvHelper::CsvManager::GetInstance();
    {
        LogLines log;
        manager.Init();
        log.Print(out);
    }
    const auto csvType = static_cast<CsvHelper::eCsvType>(type);
    const CsvHelper::CsvExWrapper* table = manager.GetCsvBase(csvType);
    JsonOut o(out);
    o.BeginObject().Key("table").BeginObject();
    o.Key("name").String(args[0]).Key("loaded").Bool(table && table->m_bLoaded).Key("records");
    TableDump::Write(o, csvType, manager);
    o.EndObject().EndObject();
    o.Flush();
    out << "\n";
    return 0;
}

}  // namespace app
