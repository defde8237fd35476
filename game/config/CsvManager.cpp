#include "game/config/CsvManager.h"

namespace CsvHelper {

// Filled in with the subsystem; the start-up order already calls it.
void CsvManager::Init() {}

}  // namespace CsvHelper
