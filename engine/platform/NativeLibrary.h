#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

/// A missing library, a missing symbol or a bad library name.
class NativeLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A shared library of the game, opened by name from one folder only (Paths::LibraryPath()
/// unless another is given) with an explicit full path, so the loader's search path, rpath
/// and LD_LIBRARY_PATH can never substitute another file. Opens on the first Symbol call.
class NativeLibrary {
public:
    /// `name` is the bare name ("crypt_compress" for libcrypt_compress.so): letters, digits,
    /// '_' and '-' only.
    explicit NativeLibrary(std::string name, std::filesystem::path dir = {});
    ~NativeLibrary();
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    /// The address of `symbol`; throws NativeLibraryError when the library or symbol is missing.
    void* Symbol(const char* symbol);

    template <class Fn>
    Fn* Function(const char* symbol) {
        return reinterpret_cast<Fn*>(Symbol(symbol));
    }

    /// The file this library is (or would be) opened from.
    std::filesystem::path FilePath() const;
    bool IsOpen() const { return m_handle != nullptr; }

private:
    void Open();

    std::string m_name;
    std::filesystem::path m_dir;
    void* m_handle = nullptr;
};

}  // namespace engine
