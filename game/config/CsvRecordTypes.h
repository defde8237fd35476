#pragma once

namespace CsvHelper {

/// Registers the records of the 21 tables with engine::TypeRegistry, field names as the
/// game holds them, and each table class with one field, "records" (its key-to-record
/// map), so tools and content can read any table by name. Registering again is harmless.
void RegisterRecordTypes();

}  // namespace CsvHelper
