#include "app/TableDump.h"

#include "engine/assets/TypeRegistry.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvRecordTypes.h"

namespace app {

// Every table class is registered with its record map as "records"; the records write
// themselves field by field through the registry.
void TableDump::Write(JsonOut& o, CsvHelper::eCsvType type, const CsvHelper::CsvManager& m) {
    if (!engine::TypeRegistry::Find("BattleUnitConfig")) CsvHelper::RegisterRecordTypes();
    const CsvHelper::CsvExWrapper* table = m.GetCsvBase(type);
    const engine::TypeInfo* info = table ? engine::TypeRegistry::Find(typeid(*table)) : nullptr;
    const engine::FieldInfo* records = info ? info->FindField("records") : nullptr;
    if (!records || !records->write) {
        o.Null();
        return;
    }
    // Owners of plain types are the object itself: the table class, not its base.
    records->write(dynamic_cast<const void*>(table), o);
}

}  // namespace app
