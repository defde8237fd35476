#pragma once

#include "app/JsonOut.h"
#include "game/config/eCsvType.h"

namespace CsvHelper {
class CsvManager;
}

namespace app {

/// The records of one loaded table as JSON: an object from key to record, keys in table
/// order, each field as the game holds it.
class TableDump {
public:
    static void Write(JsonOut& out, CsvHelper::eCsvType type, const CsvHelper::CsvManager& manager);
};

}  // namespace app
