/*
 * Draws a list of coloured shapes with instancing, one draw call for each run of neighbours that
 * share a mesh. The constructor builds the shader program and uploads a few unit meshes once. Each
 * Draw then orders the shapes, opaque before translucent, writes their matrices and colours in
 * that order into one shared instance buffer, and has DrawRun point the mesh's attributes at each
 * run's slice. An OpenGL context must be current from construction to destruction.
 */
#include "app/desktop/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Desktop {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

// A matrix takes one location per column: iMvp fills 2 to 5 and iNormal 6 to 8, which puts iColor
// at 9. Upload and DrawRun use the same numbers and must change with these.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iMvp;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = iNormal * aNormal;
    vColor = iColor;
    gl_Position = iMvp * vec4(aPosition, 1.0);
}
)";

// One sun from above and in front of the usual camera, and a sky light that keeps shadows soft.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, normalize(vec3(0.35, 1.0, -0.45))), 0.0);
    float light = 0.55 + 0.45 * sun;
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

std::uint32_t Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed so that the text is terminated even if the driver writes no log; a longer log is
        // cut to fit. The shader is deleted before the throw, as no caller gets its name.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

// Six floats a vertex, position then normal, the layout Upload describes to OpenGL.
struct Geometry {
    std::vector<float> vertices;  // position, normal
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        // The index of the vertex just added: with 12 floats stored, 12 / 6 - 1 = 1.
        return static_cast<std::uint32_t>(vertices.size() / 6 - 1);
    }
    // Two triangles over the corners a, b, c, d in order around the face.
    void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        // Every face gets its own four vertices, so neighbouring faces can have different normals
        // and edges stay sharp.
        const std::uint32_t i = Vertex(a, n), j = Vertex(b, n), k = Vertex(c, n), l = Vertex(d, n);
        indices.insert(indices.end(), {i, j, k, i, k, l});
    }
};

// Edge length 1, centred on the origin, with 24 vertices because no corner is shared between
// faces.
Geometry Cube() {
    Geometry g;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-0.5f, 0.5f}) {
            Vector3 n, u, v;
            n[axis] = side * 2;
            // The other two axes span the face. For axis 0 and side -0.5, n is (-1, 0, 0), u is
            // (0, 0.5, 0), v is (0, 0, 0.5), and the first corner is (-0.5, -0.5, -0.5).
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vector3 c = n * 0.5f;
            g.Face(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return g;
}

// Radius 1, so twice as wide as the cube at the same scale. The last column of each ring repeats
// the first to close the seam, which makes 9 * 15 = 135 vertices by default.
Geometry Sphere(int rings = 8, int segments = 14) {
    Geometry g;
    for (int r = 0; r <= rings; ++r) {
        const float phi = engine::Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // On a unit sphere about the origin a point is its own normal.
            g.Vertex(p, p);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + row;
            // b lies one ring below a. With 15 vertices to a ring, r = 1 and s = 2 give a = 17 and
            // b = 32, so the triangles are 17, 32, 18 and 18, 32, 33. At the poles one of the two
            // collapses to no area.
            g.indices.insert(g.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return g;
}

// Radius 1 and height 2, from -1 to 1 along y. The sides have outward normals that shade smoothly
// round the curve; the caps need vertices of their own because their normals point along y.
Geometry Cylinder(int segments = 16) {
    Geometry g;
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2 * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = 2 * engine::Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector3 a{std::cos(t0), 0, std::sin(t0)}, b{std::cos(t1), 0, std::sin(t1)};
        const Vector3 up{0, 1, 0};
        const std::uint32_t i = g.Vertex(a - up, a), j = g.Vertex(b - up, b), k = g.Vertex(b + up, b),
                            l = g.Vertex(a + up, a);
        g.indices.insert(g.indices.end(), {i, j, k, i, k, l});
        for (const float side : {-1.0f, 1.0f}) {
            // The cap's normal is also its centre, as the caps lie at a distance of 1.
            const Vector3 n = up * side;
            const std::uint32_t c = g.Vertex(n, n), p = g.Vertex(a + n, n), q = g.Vertex(b + n, n);
            g.indices.insert(g.indices.end(), {c, p, q});
        }
    }
    return g;
}

// A unit square lying flat. It is drawn from both sides, but lit by its upward normal from either.
Geometry Plane() {
    Geometry g;
    g.Face({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return g;
}

// A fan of radius 1 around vertex 0. The rim has one vertex more than there are segments, so the
// last triangle, 0, 32, 33, closes the circle without wrapping its index.
Geometry Disc(int segments = 32) {
    Geometry g;
    const Vector3 up{0, 1, 0};
    const std::uint32_t center = g.Vertex({}, up);
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        g.Vertex({std::cos(t), 0, std::sin(t)}, up);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        g.indices.insert(g.indices.end(), {center, center + 1 + s, center + 2 + s});
    return g;
}

// A unit square standing upright with its normal towards -z, the side from which the shader's sun
// shines.
Geometry Quad() {
    Geometry g;
    g.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return g;
}

// The inverse transpose of the model's upper 3 x 3, column by column: normals stay at right
// angles to surfaces under non-uniform scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 inverse = model.inverse();
    std::array<float, 9> n{};
    // Reading inverse(c, r) instead of (r, c) does the transposing. A model scaled by 2 along x
    // gets 0.5 there; the shader normalizes the length afterwards.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[c * 3 + r] = inverse(c, r);
    return n;
}

}  // namespace

GlRenderer::GlRenderer() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // The program keeps attached shaders alive, so deleting them here only means that they go when
    // it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the shape shader does not link");
    glGenBuffers(1, &_instanceBuffer);
    // Each mesh is named beside its geometry and stored by its enum value, so the order of this
    // list does not matter.
    const std::pair<Mesh, Geometry> meshes[] = {{Mesh::Cube, Cube()},         {Mesh::Sphere, Sphere()},
                                                {Mesh::Cylinder, Cylinder()}, {Mesh::Plane, Plane()},
                                                {Mesh::Quad, Quad()},         {Mesh::Disc, Disc()}};
    for (const auto& [mesh, geometry] : meshes) Upload(mesh, geometry.vertices, geometry.indices);
}

// The context must still be current, which is why DesktopApp drops the renderer before deleting
// it.
GlRenderer::~GlRenderer() {
    for (MeshBuffers& m : _meshes) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteProgram(_program);
}

void GlRenderer::Upload(Mesh mesh, const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    MeshBuffers& m = _meshes[static_cast<std::size_t>(mesh)];
    glGenVertexArrays(1, &m.vao);
    // The vertex array records the attribute pointers and the index buffer bound while it is
    // bound, so it comes before them; DrawRun then needs only to bind it again.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // The normal starts 12 bytes into each vertex of 24 bytes.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // Unbound so that a later index buffer binding does not change this mesh.
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
}

void GlRenderer::Draw(const std::vector<DrawShape>& shapes, const engine::Camera* camera, int width, int height) {
    glViewport(0, 0, width, height);
    // Without a camera the result is a plain dark background and nothing else.
    const engine::Color sky = camera ? camera->backgroundColor : engine::Color(0.1f, 0.1f, 0.12f, 1);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || shapes.empty()) return;

    // Opaque shapes grouped by mesh; then the translucent ones far to near by the depth of their
    // centres, so that what is behind a translucent cover shows through it.
    const CameraMatrices matrices = MatricesOf(*camera);
    // Applied from right to left: world to view, then view to clip space.
    const Matrix4x4 viewProjection = matrices.projection * matrices.view;
    _order.clear();
    _translucent.clear();
    // One pass over the shapes for each mesh puts equal meshes side by side, which keeps the
    // number of draw calls low.
    for (std::size_t mesh = 0; mesh < kMeshCount; ++mesh)
        for (const DrawShape& shape : shapes)
            if (static_cast<std::size_t>(shape.mesh) == mesh && shape.color.a >= 0.999f) _order.push_back(&shape);
    // Also the position in _order where the translucent shapes begin.
    const std::size_t opaque = _order.size();
    // Indexed like shapes. Entries of opaque shapes may hold values from an earlier frame, but the
    // sort looks only at translucent indices.
    _depths.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].color.a >= 0.999f) continue;
        _depths[i] = matrices.view.MultiplyPoint3x4(shapes[i].model.GetPosition()).z;
        _translucent.push_back(i);
    }
    // Larger z is farther away: depths 3, 8 and 5 are drawn as 8, 5, 3.
    std::sort(_translucent.begin(), _translucent.end(),
              [&](std::size_t a, std::size_t b) { return _depths[a] > _depths[b]; });
    for (const std::size_t i : _translucent) _order.push_back(&shapes[i]);

    _instances.clear();
    // Instances are written in the order of _order, so a position in one is a position in the
    // other.
    for (const DrawShape* shape : _order) AddInstance(*shape, viewProjection);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);

    glUseProgram(_program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the camera's frame is left-handed: winding tells nothing here
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (std::size_t i = 0; i < _order.size();) {
        // Opaque runs stop at this index, so the loop lands on it exactly when there are
        // translucent shapes; with no opaque ones that is at 0.
        if (i == opaque) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Translucent shapes are still hidden by opaque ones in front, but write no depth and
            // so do not cut each other out.
            glDepthMask(GL_FALSE);
        }
        std::size_t end = i + 1;
        // A run may not cross from opaque to translucent, even with the same mesh. Cube, cube,
        // sphere followed by translucent sphere, cube gives runs of 2, 1, 1 and 1.
        const std::size_t runEnd = i < opaque ? opaque : _order.size();
        while (end < runEnd && _order[end]->mesh == _order[i]->mesh) ++end;
        DrawRun(_order[i]->mesh, i, end - i);
        i = end;
    }
    // glClear skips the depth buffer while its mask is off, so the next frame relies on this being
    // restored.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderer::AddInstance(const DrawShape& shape, const Matrix4x4& viewProjection) {
    Instance instance;
    const Matrix4x4 mvp = viewProjection * shape.model;
    // The array is copied as it is, and DrawRun hands it to the shader four floats to a column.
    std::copy(std::begin(mvp.m), std::end(mvp.m), instance.mvp);
    const std::array<float, 9> normal = NormalMatrix(shape.model);
    std::copy(normal.begin(), normal.end(), instance.normal);
    const engine::Color c = shape.color;
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int k = 0; k < 4; ++k) instance.color[k] = std::clamp(channels[k], 0.0f, 1.0f);
    _instances.push_back(instance);
}

void GlRenderer::DrawRun(Mesh mesh, std::size_t first, std::size_t count) {
    const MeshBuffers& m = _meshes[static_cast<std::size_t>(mesh)];
    glBindVertexArray(m.vao);
    // glVertexAttribPointer takes the buffer bound at the time of the call, so this binding must
    // come before the attributes.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // OpenGL 3.3 draws have no parameter for a first instance, so the run's start is built into
    // the attribute offsets instead, anew for each run.
    const std::size_t base = first * sizeof(Instance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offset));
        // A divisor of 1 advances the attribute once per instance; position and normal keep
        // advancing per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // Column c sits 16 * c bytes into the matrix: the last is location 5 at 48 bytes. The normal
    // matrix below has columns of 12 bytes.
    for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(Instance, mvp) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) attribute(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attribute(9, 4, offsetof(Instance, color));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace Desktop
