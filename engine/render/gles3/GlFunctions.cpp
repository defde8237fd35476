/*
 * Fills the table of GL function pointers by name, stopping at the first required one that is
 * missing, then adds the optional multi-draw call where the context offers it.
 */
#include "engine/render/gles3/GlFunctions.h"

#include <cstring>

namespace engine::gles3 {

bool GlFunctions::Load(void* (*getProc)(const char*), bool desktopGl, std::string& missing) {
#define GREENHEX_GL_LOAD(type, name)                    \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) {                                        \
        missing = "gl" #name;                           \
        return false;                                   \
    }
    // Must come before the HasExtension call below, which already uses the GetIntegerv and
    // GetStringi pointers set here.
    GREENHEX_GL_FUNCTIONS(GREENHEX_GL_LOAD)
#undef GREENHEX_GL_LOAD
    // Core since desktop GL 1.4; an extension on ES, whose loaders may hand out an entry
    // point for any name, so the extension list decides.
    const char* multiDraw = desktopGl                                  ? "glMultiDrawElements"
                            : HasExtension("GL_EXT_multi_draw_arrays") ? "glMultiDrawElementsEXT"
                                                                       : nullptr;
    MultiDrawElements =
        multiDraw ? reinterpret_cast<MultiDrawElementsProc>(getProc(multiDraw)) : nullptr;
    return true;
}

bool GlFunctions::HasExtension(const char* name) const {
    GLint count = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e =
            reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // GetStringi gives null on an error, which strcmp must not be handed. The whole name has
        // to match, not a part of it.
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace engine::gles3
