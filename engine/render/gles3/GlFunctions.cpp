/*
 * Fills the function table from the X-macro list, stopping at the first name whose lookup gives
 * null, so a failed load leaves the table partly filled.
 */
#include "engine/render/gles3/GlFunctions.h"

namespace engine::gles3 {

bool GlFunctions::Load(void* (*getProc)(const char*), std::string& missing) {
#define GREENHEX_GL_LOAD(type, name)                    \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) {                                        \
        missing = "gl" #name;                           \
        return false;                                   \
    }
    GREENHEX_GL_FUNCTIONS(GREENHEX_GL_LOAD)
#undef GREENHEX_GL_LOAD
    return true;
}

}  // namespace engine::gles3
