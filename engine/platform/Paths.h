#pragma once

#include <filesystem>

namespace engine {

/// The folders the game may touch: persistent data (read and write), the content package
/// with its streaming-assets folder (read only) and the game's own native-library folder.
/// Main thread only; a runner or a test sets them before anything reads them.
class Paths {
public:
    /// $XDG_DATA_HOME/greenhex, or ~/.local/share/greenhex, unless set. Not created here.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);

    /// The content package folder ("the application package" of the desktop build).
    static std::filesystem::path PackagePath();
    static void SetPackagePath(std::filesystem::path dir);

    /// PackagePath()/StreamingAssets: files shipped with the package, read as they are.
    static std::filesystem::path StreamingAssetsPath();

    /// The folder native libraries are loaded from: ../lib next to the running executable
    /// (the $ORIGIN/../lib layout of an installed tree and of the build tree alike).
    static std::filesystem::path LibraryPath();

    /// Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
