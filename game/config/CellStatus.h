#pragma once

namespace CsvHelper {

/// Ground state of a cell. The map table stores any integer as read; only these three
/// values have a meaning.
enum class eGroundStatus : int { Normal = 0, HalfDirty = 1, FullDirty = 2 };

/// Cloud cover of a cell; stored as read, like eGroundStatus.
enum class eCloudStatus : int {
    FullMask = 0,
    NoMask = 1,
    HalfMask_Event = 2,
    HalfMask_Full = 3,
    HalfMask_No = 4,
};

}  // namespace CsvHelper
