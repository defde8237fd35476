#pragma once

#include <memory>

namespace CsvHelper {

class CsvExWrapper;

/// Keeps a table, and so every record of it, alive while held, also after a later
/// CsvManager::Init has replaced the table. Whatever keeps a record beyond the call that
/// looked it up keeps one (CsvManager::Hold).
using TableHold = std::shared_ptr<const CsvExWrapper>;

}  // namespace CsvHelper
