/*
 * Loads a shared library lazily: the first Symbol call checks the name, builds the full path and
 * opens it, and later calls reuse the handle. A failed open leaves the handle null, so the next
 * call tries again.
 */
#include "engine/platform/NativeLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>

#include "engine/platform/Paths.h"

namespace engine {

NativeLibrary::NativeLibrary(std::string name, std::filesystem::path dir)
    : m_name(std::move(name)), m_dir(std::move(dir)) {}

NativeLibrary::~NativeLibrary() {
    // Addresses obtained from Symbol must not be used after this, as dlclose may unmap the
    // library.
    if (m_handle != nullptr) ::dlclose(m_handle);
}

std::filesystem::path NativeLibrary::FilePath() const {
    const std::filesystem::path dir = m_dir.empty() ? Paths::LibraryPath() : m_dir;
    return std::filesystem::absolute(dir) / ("lib" + m_name + ".so");
}

void NativeLibrary::Open() {
    const bool plainName =
        !m_name.empty() && std::all_of(m_name.begin(), m_name.end(), [](unsigned char c) {
            // Refusing '/' and '.' keeps the name from pointing outside the folder.
            return std::isalnum(c) != 0 || c == '_' || c == '-';
        });
    if (!plainName) throw NativeLibraryError("bad native library name '" + m_name + "'");
    // A path with a slash is opened as it is: no search path takes part.
    const std::string file = FilePath().string();
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the symbols out of later libraries' lookups.
    m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* why = ::dlerror();
        throw NativeLibraryError("cannot load native library " + file + ": " +
                                 (why != nullptr ? why : "unknown error"));
    }
}

void* NativeLibrary::Symbol(const char* symbol) {
    if (m_handle == nullptr) Open();
    ::dlerror();
    void* address = ::dlsym(m_handle, symbol);
    if (address == nullptr)
        throw NativeLibraryError("native library " + m_name + " has no symbol '" + symbol + "'");
    return address;
}

}  // namespace engine
