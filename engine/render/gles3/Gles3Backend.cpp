/*
 * Draws meshes through OpenGL ES 3 or desktop GL 3.3, into an off-screen image of the screen or
 * into a render texture. BeginTarget picks the framebuffer, Draw sets the whole state for one
 * command, and Present copies the off-screen image to the window's framebuffer and counts the
 * frame. MeshFor and TextureFor keep GPU copies by id and upload again when the revision differs;
 * copies long unused are deleted from Present. Everything here, the destructor included, needs the
 * GL context to be current.
 */
#include "engine/render/gles3/Gles3Backend.h"

#include <array>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gles3/GlFunctions.h"

namespace engine::gles3 {
namespace {

// Locations 0 to 3 advance per vertex and 4 to 8 per instance; the numbers must match the
// attribute setup in MeshFor. The model matrix arrives as four columns because an attribute holds
// at most a vec4. There is no #version line here, as Build puts the right one in front.
constexpr const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_uv = a_uv;
    v_color = a_color * a_tint;
    v_normal = mat3(model) * a_normal;
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

// One source for every shader kind, cut to shape by the defines from DefinesOf. In LIT, an ambient
// of 0.3 and a diffuse of 0.5 give 0.3 + 0.7 * 0.5 = 0.65 of the light colour. In BUILDING, a
// switch of 0 changes nothing, while 1 moves the colour 45% towards the tint and leaves 65% of the
// alpha.
constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform float u_cutoff;
uniform float u_buildSwitch;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform float u_ambient;
out vec4 o_color;
void main() {
#ifdef CLEAR_COLOR
    o_color = u_color;
#else
    vec4 c = texture(u_texture, v_uv) * v_color * u_color;
#ifdef CUTOUT
    if (c.a < u_cutoff) discard;
#endif
#ifdef LIT
    float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
    c.rgb *= u_lightColor * (u_ambient + (1.0 - u_ambient) * diffuse);
#endif
#ifdef BUILDING
    // The placement preview: a cool glassy tint over the model.
    c.rgb = mix(c.rgb, vec3(0.45, 0.9, 1.0), 0.45 * u_buildSwitch);
    c.a *= 1.0 - 0.35 * u_buildSwitch;
#endif
    o_color = c;
#endif
}
)";

// Size of the program table, which is indexed by the ShaderKind value. A kind whose value is 6 or
// more needs this raised, or Build and Draw would index past the end.
constexpr int kShaderCount = 6;

const char* DefinesOf(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::UnlitTexture:
            return "#define CUTOUT\n";
        case ShaderKind::Building:
            return "#define CUTOUT\n#define BUILDING\n";
        case ShaderKind::ClearColor:
            return "#define CLEAR_COLOR\n";
        case ShaderKind::Lit:
            return "#define CUTOUT\n#define LIT\n";
        // No defines leaves the plain form of the shader: texture times vertex colour times
        // uniform colour, with no cutoff and no light.
        default:
            return "";
    }
}

struct Program {
    GLuint id = 0;
    bool failed = false;  // reported once; its draws are skipped
    // A uniform that the compiled variant does not use has location -1, and GL ignores writes to
    // -1. That lets Draw set all of them for every kind without asking which exist.
    GLint viewProjection = -1, texture = -1, color = -1, cutoff = -1, buildSwitch = -1;
    GLint lightDirection = -1, lightColor = -1, ambient = -1;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Starts at the highest value so that a new entry does not match the mesh's revision and
    // MeshFor takes the full upload path.
    uint64_t revision = ~0ull;
    GLsizei indexCount = 0;
    uint64_t lastFrame = 0;
};

struct GpuTexture {
    GLuint texture = 0;
    // Made by TextureFor together with `depth`, and 0 for ordinary textures.
    GLuint framebuffer = 0;  // render textures only
    GLuint depth = 0;
    uint64_t revision = ~0ull;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
};

class Backend final : public RenderBackend {
public:
    Backend(const GlFunctions& functions, bool desktop) : gl(functions), m_desktop(desktop) {}
    ~Backend() override;

    bool Init(std::string& error);
    std::string_view name() const override { return "gles3"; }
    void BeginTarget(const Texture* target, Int2 size) override;
    void SetViewport(int x, int y, int w, int h) override { gl.Viewport(x, y, w, h); }
    void Clear(const Color* color, bool depth) override;
    void SetScissor(const Rect* rect) override;
    int Draw(const DrawCommand& command, const SceneLight& light) override;
    bool ReadScreen(Int2 size, std::vector<uint8_t>& rgba) override;
    void Present(Int2 size) override;

private:
    bool Build(ShaderKind kind, std::string& error);
    GpuMesh& MeshFor(const Mesh& mesh);
    GpuTexture& TextureFor(const Texture& texture);
    void EnsureScreen(Int2 size);
    void Evict();

    // A copy, so the table that CreateGles3Backend loads into may go out of scope.
    GlFunctions gl;
    bool m_desktop;
    std::array<Program, kShaderCount> m_programs{};
    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuTexture> m_textures;
    GLuint m_instances = 0;
    // Bytes last given to the instance buffer. It grows and does not shrink.
    GLsizeiptr m_instanceCapacity = 0;
    GLuint m_screenFbo = 0, m_screenColor = 0, m_screenDepth = 0;
    GLuint m_boundFbo = 0;  // the current target, restored after making another one
    Int2 m_screenSize{0, 0};
    // Raised by Present alone, so ages in Evict are measured in presented frames and not in draws.
    uint64_t m_frame = 1;
    std::vector<uint8_t> m_scratch;
    std::vector<GLsizei> m_runCounts;  // a command's index runs, for one multi-draw
    std::vector<const void*> m_runStarts;
};

// Returns 0 on failure with the driver's log in `error`; GL never uses 0 as the name of a shader.
// The log is cut to the 1024 byte buffer.
GLuint Compile(const GlFunctions& gl, GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Backend::Build(ShaderKind kind, std::string& error) {
    const std::string version = m_desktop ? "#version 330 core\n" : "#version 300 es\n";
    // GLSL wants #version before anything else but blanks and comments, so the defines go between
    // it and the body.
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, version + kVertexShader, error);
    const GLuint fs =
        vs ? Compile(gl, GL_FRAGMENT_SHADER, version + DefinesOf(kind) + kFragmentShader, error)
           : 0;
    if (!vs || !fs) return false;
    Program& p = m_programs[size_t(kind)];
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    // Shaders still attached to a program are only marked here and disappear with it, so the
    // program keeps working and nothing else has to track them.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        return false;
    }
    p.viewProjection = gl.GetUniformLocation(p.id, "u_viewProjection");
    p.texture = gl.GetUniformLocation(p.id, "u_texture");
    p.color = gl.GetUniformLocation(p.id, "u_color");
    p.cutoff = gl.GetUniformLocation(p.id, "u_cutoff");
    p.buildSwitch = gl.GetUniformLocation(p.id, "u_buildSwitch");
    p.lightDirection = gl.GetUniformLocation(p.id, "u_lightDirection");
    p.lightColor = gl.GetUniformLocation(p.id, "u_lightColor");
    p.ambient = gl.GetUniformLocation(p.id, "u_ambient");
    return true;
}

bool Backend::Init(std::string& error) {
    // One shader is built now to prove the driver takes our GLSL; the others on first use,
    // as each costs a driver compile (tens of milliseconds on a software renderer).
    if (!Build(ShaderKind::UnlitColor, error)) return false;
    gl.GenBuffers(1, &m_instances);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows. The GL
    // default, GL_LESS, would keep the first.
    gl.DepthFunc(GL_LEQUAL);
    GLint maxSide = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    Textures::SetDeviceMaxSide(maxSide);
    // On an error the right side stores the message, and `empty()` on that non-empty text yields
    // false, so Init fails with `error` filled in.
    return gl.GetError() == GL_NO_ERROR || (error = "GL reported an error at start-up").empty();
}

// Meshes are deleted without checks since GL ignores the name 0. It also covers a backend whose
// Init failed half way.
Backend::~Backend() {
    for (auto& [id, m] : m_meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures) {
        gl.DeleteTextures(1, &t.texture);
        if (t.framebuffer) gl.DeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
    }
    for (Program& p : m_programs)
        if (p.id) gl.DeleteProgram(p.id);
    if (m_instances) gl.DeleteBuffers(1, &m_instances);
    if (m_screenFbo) gl.DeleteFramebuffers(1, &m_screenFbo);
    if (m_screenColor) gl.DeleteRenderbuffers(1, &m_screenColor);
    if (m_screenDepth) gl.DeleteRenderbuffers(1, &m_screenDepth);
}

// Finds or makes the GPU copy of a mesh. With an equal revision only the recorded ranges are sent;
// otherwise both buffers are filled anew. The vertex array is left bound on one path and not on
// the other, so the caller binds it itself. The reference stays valid while other meshes are
// added, but not after Evict removes this one.
GpuMesh& Backend::MeshFor(const Mesh& mesh) {
    GpuMesh& g = m_meshes[mesh.id];
    g.lastFrame = m_frame;
    if (g.revision == mesh.revision) {
        // Edited in place: only the edited ranges go up.
        if (const auto indices = mesh.TakeChangedIndices(); !indices.empty()) {
            gl.BindVertexArray(g.vao);  // the index buffer belongs to the mesh's vertex array
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            for (const auto& [first, end] : indices) {
                // Ranges are half open, `first` to `end - 1`. One that no longer fits the mesh's
                // array is skipped, as copying it would read past the end.
                if (end > mesh.indices.size() || first >= end) continue;
                gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                                 static_cast<GLintptr>(first * sizeof(uint32_t)),
                                 static_cast<GLsizeiptr>((end - first) * sizeof(uint32_t)),
                                 mesh.indices.data() + first);
            }
            gl.BindVertexArray(0);
        }
        const auto ranges = mesh.TakeChangedVertices();
        if (!ranges.empty()) {
            // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of a vertex array,
            // so none has to be bound here.
            gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
            for (const auto& [first, end] : ranges) {
                if (end > mesh.vertices.size() || first >= end) continue;
                gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                                 static_cast<GLsizeiptr>((end - first) * sizeof(Vertex)),
                                 mesh.vertices.data() + first);
            }
        }
        return g;
    }
    mesh.TakeChangedVertices();  // the full upload below carries them
    mesh.TakeChangedIndices();
    if (!g.vao) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
        gl.BindVertexArray(g.vao);
        // VertexAttribPointer records the buffer bound at that moment, so this bind has to come
        // before attributes 0 to 3, and the bind of the instance buffer before 4 to 8.
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
        // Per-instance placement and tint come from the one shared instance buffer.
        gl.BindBuffer(GL_ARRAY_BUFFER, m_instances);
        const auto istride = static_cast<GLsizei>(sizeof(InstanceData));
        // Each column is four floats, so locations 4, 5, 6 and 7 read at 0, 16, 32 and 48 bytes
        // from `model`. A divisor of 1 moves on once per instance instead of once per vertex.
        for (GLuint col = 0; col < 4; ++col) {
            gl.EnableVertexAttribArray(4 + col);
            gl.VertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, istride,
                                   at(offsetof(InstanceData, model) + col * 16));
            gl.VertexAttribDivisor(4 + col, 1);
        }
        gl.EnableVertexAttribArray(8);
        gl.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, at(offsetof(InstanceData, tint)));
        gl.VertexAttribDivisor(8, 1);
        // The vertex array remembers this binding, so later draws and the full upload below reach
        // the right index buffer by binding the array alone.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        gl.BindVertexArray(g.vao);
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                  mesh.vertices.data(), GL_DYNAMIC_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_DYNAMIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.revision = mesh.revision;
    return g;
}

// Finds or makes the GPU copy of a texture in one of three ways: nothing to do, only the changed
// rows, or the whole picture. It binds to the active texture unit, which is why Draw selects unit
// 0 first. For render textures it also makes the framebuffer that BeginTarget uses.
GpuTexture& Backend::TextureFor(const Texture& t) {
    GpuTexture& g = m_textures[t.id];
    g.lastFrame = m_frame;
    const bool sizeChanged = g.width != t.width || g.height != t.height;
    if (g.texture && g.revision == t.revision && !sizeChanged) return g;
    const bool hasPixels =
        t.pixels.size() >= static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    // Only the rows changed since this copy was made, when the texture keeps that record.
    if (g.texture && !sizeChanged && hasPixels && t.changedSince != ~0ull &&
        g.revision >= t.changedSince && t.changedFrom < t.changedTo) {
        gl.BindTexture(GL_TEXTURE_2D, g.texture);
        // For rows 10 to 14 (end not included) of a texture 256 wide, this sends 4 rows starting
        // at byte 10 * 256 * 4 = 10240.
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, t.changedFrom, t.width, t.changedTo - t.changedFrom,
                         GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels.data() +
                             static_cast<size_t>(t.changedFrom) * static_cast<size_t>(t.width) * 4);
        g.revision = t.revision;
        return g;
    }
    if (!g.texture) gl.GenTextures(1, &g.texture);
    gl.BindTexture(GL_TEXTURE_2D, g.texture);
    const GLint filter = t.filter ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null reserves the storage without filling it, as for a render texture that has no pixels on
    // the CPU side; its content is undefined until something is drawn.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  hasPixels ? t.pixels.data() : nullptr);
    // The depth buffer must have the size of the picture, so a new size sets it up again. Filling
    // the same texture anew at the same size keeps the attachments as they are.
    if (t.renderTarget && (sizeChanged || !g.framebuffer)) {
        if (!g.framebuffer) gl.GenFramebuffers(1, &g.framebuffer);
        if (!g.depth) gl.GenRenderbuffers(1, &g.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: a render texture's framebuffer is incomplete");
        // This can run in the middle of a Draw, whose output must go on landing in the current
        // target.
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    }
    g.width = t.width;
    g.height = t.height;
    g.revision = t.revision;
    return g;
}

// Makes the off-screen framebuffer on first use and gives its buffers new storage when the size
// changes. The names are kept, but the old picture is lost with a new size.
void Backend::EnsureScreen(Int2 size) {
    if (m_screenFbo && m_screenSize == size) return;
    if (!m_screenFbo) {
        gl.GenFramebuffers(1, &m_screenFbo);
        gl.GenRenderbuffers(1, &m_screenColor);
        gl.GenRenderbuffers(1, &m_screenDepth);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_screenColor);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_screenDepth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               m_screenColor);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_screenDepth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("renderer: the screen framebuffer is incomplete");
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
    m_screenSize = size;
}

void Backend::BeginTarget(const Texture* target, Int2 size) {
    if (target) {
        // The texture needs `renderTarget` set, as only then does it get a framebuffer. While
        // TextureFor runs, `m_boundFbo` still names the previous target, and the bind below then
        // switches to the new one.
        m_boundFbo = TextureFor(*target).framebuffer;
    } else {
        EnsureScreen(size);
        m_boundFbo = m_screenFbo;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_boundFbo);
}

void Backend::Clear(const Color* color, bool depth) {
    GLbitfield mask = 0;
    if (color) {
        gl.ClearColor(color->r, color->g, color->b, color->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // GL does not clear depth while depth writes are off, and the last Draw may have left them
        // off.
        gl.DepthMask(GL_TRUE);
        gl.ClearDepthf(1);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) gl.Clear(mask);
}

// The rectangle stays in force for later draws and clears until null is passed. GL counts its `y`
// from the bottom of the target.
void Backend::SetScissor(const Rect* r) {
    if (!r) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(static_cast<GLint>(r->x), static_cast<GLint>(r->y), static_cast<GLsizei>(r->width),
               static_cast<GLsizei>(r->height));
}

// Sets all the state it depends on, so commands can come in any order, and returns the number of
// GL draw calls made: 0 when the command is skipped.
int Backend::Draw(const DrawCommand& cmd, const SceneLight& light) {
    if (!DrawsAnything(cmd)) return 0;
    Program& p = m_programs[size_t(cmd.shader)];
    // Built on the first draw that needs it. A failure is logged once and `failed` then skips
    // later draws, even when linking failed and left a program id behind.
    if (!p.id && !p.failed) {
        std::string error;
        if (!Build(cmd.shader, error)) {
            Log::Error("renderer: shader " + std::string(ShaderName(cmd.shader)) + ": " + error);
            p.failed = true;
        }
    }
    if (p.failed) return 0;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, cmd.viewProjection.m);
    // The shader multiplies the instance tint by this uniform, so a colour already held in the
    // instances must meet white here or it would count twice.
    const Color c = cmd.material && !cmd.colorInInstances ? cmd.material->color : Color::White();
    gl.Uniform4f(p.color, c.r, c.g, c.b, c.a);
    gl.Uniform1f(p.cutoff, cmd.material ? cmd.material->cutoff() : 0.01f);
    gl.Uniform1f(p.buildSwitch, cmd.material ? cmd.material->buildSwitch() : 0);
    const Vec3 d = light.direction.Normalized();
    gl.Uniform3f(p.lightDirection, d.x, d.y, d.z);
    gl.Uniform3f(p.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                 light.color.b * light.intensity);
    gl.Uniform1f(p.ambient, light.ambient);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, TextureFor(*cmd.texture).texture);
    gl.Uniform1i(p.texture, 0);

    if (cmd.blend) {
        gl.Enable(GL_BLEND);
        // Alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With GL_SRC_ALPHA
        // for alpha as well it would be 0.25 + 0.25 = 0.5, and the target would turn more
        // transparent where things overlap.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl.Disable(GL_BLEND);
    }
    if (cmd.depthTest) {
        gl.Enable(GL_DEPTH_TEST);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    gl.DepthMask(cmd.depthWrite ? GL_TRUE : GL_FALSE);

    const GpuMesh& g = MeshFor(*cmd.mesh);
    gl.BindVertexArray(g.vao);
    const auto bytes = static_cast<GLsizeiptr>(cmd.instances.size() * sizeof(InstanceData));
    gl.BindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Orphaning keeps the driver from waiting on the previous draw's copy.
    if (bytes > m_instanceCapacity) m_instanceCapacity = bytes * 2;
    // The store is given out anew at full capacity for each draw. A draw of 1000 bytes on an empty
    // buffer sets the capacity to 2000; one of 1500 then keeps it, and one of 2400 raises it to
    // 4800.
    gl.BufferData(GL_ARRAY_BUFFER, m_instanceCapacity, nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, cmd.instances.data());
    const auto count = static_cast<GLsizei>(cmd.instances.size());
    int calls = 0;
    if (cmd.ranges.empty()) {
        gl.DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
        calls = 1;
    } else {
        m_runCounts.clear();
        m_runStarts.clear();
        for (const IndexRange& r : cmd.ranges) {
            // Empty runs, and runs that reach past the index array, are dropped, as the GPU would
            // read outside the buffer.
            if (r.count == 0 || static_cast<size_t>(r.first) + r.count > cmd.mesh->indices.size())
                continue;
            m_runCounts.push_back(static_cast<GLsizei>(r.count));
            // With an index buffer bound, GL takes this pointer as a byte offset: a run starting
            // at index 6 begins at byte 24.
            m_runStarts.push_back(reinterpret_cast<const void*>(r.first * sizeof(uint32_t)));
        }
        // A multi-draw draws one instance: several go one run at a time.
        if (m_runCounts.size() > 1 && gl.MultiDrawElements && count == 1) {
            // The call has no instance count. Attributes with a divisor then read their first
            // element, which is the command's single instance.
            gl.MultiDrawElements(GL_TRIANGLES, m_runCounts.data(), GL_UNSIGNED_INT,
                                 m_runStarts.data(), static_cast<GLsizei>(m_runCounts.size()));
            calls = 1;
        } else {
            for (size_t i = 0; i < m_runCounts.size(); ++i)
                gl.DrawElementsInstanced(GL_TRIANGLES, m_runCounts[i], GL_UNSIGNED_INT,
                                         m_runStarts[i], count);
            // May be 0 when every run was dropped above.
            calls = static_cast<int>(m_runCounts.size());
        }
    }
    // Binding an index buffer changes whichever vertex array is bound, so none is left bound for
    // later code to alter by accident.
    gl.BindVertexArray(0);
    return calls;
}

// Copies the off-screen image to `rgba` with the top row first. It fails when the image does not
// exist yet or has another size, and leaves the screen as the current target.
bool Backend::ReadScreen(Int2 size, std::vector<uint8_t>& rgba) {
    if (!m_screenFbo || m_screenSize != size) return false;
    m_boundFbo = m_screenFbo;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
    const size_t row = static_cast<size_t>(size.x) * 4;
    m_scratch.resize(row * static_cast<size_t>(size.y));
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, m_scratch.data());
    rgba.resize(m_scratch.size());
    // GL returns the bottom row first, so rows are swapped over: with a height of 3, output row 0
    // comes from row 2, 1 from 1 and 2 from 0.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(m_scratch.data() + row * static_cast<size_t>(size.y - 1 - y), row,
                    rgba.data() + row * static_cast<size_t>(y));
    return gl.GetError() == GL_NO_ERROR;
}

// Does nothing until BeginTarget has made the off-screen image. If the window size differs, the
// copy is stretched to fit by nearest pixel. Swapping the window's buffers is not done here.
void Backend::Present(Int2 size) {
    if (!m_screenFbo) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_screenFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, m_screenSize.x, m_screenSize.y, 0, 0, size.x, size.y,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Going back to the screen before Evict means that no render texture about to be deleted is
    // still the current target.
    m_boundFbo = m_screenFbo;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_screenFbo);
    ++m_frame;
    if (m_frame % 300 == 0) Evict();
}

// Meshes and textures gone from the scene for five seconds give their GPU copies back.
void Backend::Evict() {
    // Evict runs at every 300th frame, so the age at deletion varies: a mesh last drawn in frame
    // 10 is 290 old at frame 300 and stays, then is 590 old at frame 600 and goes. If drawn again
    // later, MeshFor makes a new entry and uploads it in full.
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (m_frame - it->second.lastFrame > 300) {
            gl.DeleteVertexArrays(1, &it->second.vao);
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastFrame > 300) {
            gl.DeleteTextures(1, &it->second.texture);
            if (it->second.framebuffer) gl.DeleteFramebuffers(1, &it->second.framebuffer);
            if (it->second.depth) gl.DeleteRenderbuffers(1, &it->second.depth);
            // `erase` returns the next element, so the loop must not step forward as well.
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Loads the GL calls, then builds the backend and its first shader. The context must be current
// already. On failure it returns null with the reason in `error`, and a half-made backend frees
// its GL objects in its destructor.
std::unique_ptr<RenderBackend> CreateGles3Backend(void* (*getProc)(const char*), bool desktopGl,
                                                  std::string& error) {
    GlFunctions gl;
    std::string missing;
    if (!gl.Load(getProc, desktopGl, missing)) {
        error = "GL entry point " + missing + " is missing";
        return nullptr;
    }
    auto backend = std::make_unique<Backend>(gl, desktopGl);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace engine::gles3
