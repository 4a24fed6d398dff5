/*
 * Draws a scene with OpenGL instancing, from game objects to pixels. Init builds one shader
 * program and a set of primitive meshes that share a single instance buffer. Each frame then runs
 * BeginFrame, DrawScene and EndFrame: DrawScene has Collect turn the scene's shapes, lines,
 * particles and shadows into per-pass lists of matrices and colours, and draws those lists in a
 * fixed order that depends on the depth and stencil left by earlier passes. EndFrame runs the
 * overlay on top, and SaveScreenshot reads the result back. The OpenGL context has to be current
 * throughout, also when the renderer is destroyed.
 */
#include "platform/sdl/GlRenderer.h"

#include "platform/effects/LineRenderer.h"
#include "platform/effects/Outline.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/PrimitiveMesh.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rh {

namespace {

// These values index meshes_ and the per-mesh lists of a Batch, so they must keep the order of the
// kinds array in Init. kPlane has to stay last, because DrawBatch goes in index order and the
// ground should come after the solid models.
enum MeshIndex { kBox = 0, kCylinder = 1, kCone = 2, kSphere = 3, kPlane = 4 };

// Lighting keeps authored colours exact on ground that faces up: the sky's share plus the sun's share
// there add up to one. Sides read darker, the side facing the sun in between.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vec3 c0 = iM0.xyz, c1 = iM1.xyz, c2 = iM2.xyz;
    // The inverse transpose of rotation * scale, without an inverse per vertex.
    vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8))
            + c2 * (aNormal.z / max(dot(c2, c2), 1e-8));
    vColor = iColor;
    vLocal = aPos.xz;
    gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// In lit mode a normal pointing straight up gets 0.6 of sky and 0.4 of sun, which is exactly 1. A
// vertical side facing away from the sun gets 0.51, an underside 0.42. Surfaces tilted towards the
// sun can exceed 1, hence the min. In blob mode alpha is full up to 0.125 from the local centre
// and reaches zero at 0.5.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vLocal;
uniform vec3 uLightDir;
uniform int uMode; // 0 lit, 1 flat colour, 2 soft round blob
out vec4 fragColor;
void main() {
    if (uMode == 2) {
        float d = length(vLocal) * 2.0;
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.25, 1.0, d)));
        return;
    }
    if (uMode == 1) {
        fragColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    float sky = mix(0.42, 0.6, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uLightDir), 0.0) * 0.4 / max(uLightDir.y, 0.05);
    fragColor = vec4(min(vColor.rgb * (sky + sun), vec3(1.0)), vColor.a);
}
)";

// Returns 0 on failure, with the shader deleted and the driver's log in `error`. Otherwise the
// caller owns the shader and has to delete it.
unsigned Compile(unsigned type, const char* source, std::string& error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds the clip matrix for a view whose z grows away from the camera. That is why the
// perspective branch puts +1 in row 3, making w the depth itself, where the usual OpenGL matrix
// has -1.
Mat4 ViewProjection(const Camera& cam) {
    const Transform& t = cam.transform();
    Quaternion inv = Quaternion::Inverse(t.rotation());
    Vector3 ax = inv * Vector3(1, 0, 0), ay = inv * Vector3(0, 1, 0), az = inv * Vector3(0, 0, 1);
    // World to the camera's own axes: x right, y up, z along the view.
    Mat4 view;
    // The matrix is stored column by column, so the three rotated world axes are its first three
    // columns. The shader's iM0 to iM3 and the upload without transposing rely on the same layout.
    view.m = {ax.x, ax.y, ax.z, 0, ay.x, ay.y, ay.z, 0, az.x, az.y, az.z, 0, 0, 0, 0, 1};
    Vector3 p = t.position();
    // The translation is the camera position turned into camera axes and negated, so that the
    // camera itself lands on the origin.
    Vector3 tp = inv * p;
    view.at(0, 3) = -tp.x;
    view.at(1, 3) = -tp.y;
    view.at(2, 3) = -tp.z;

    // Both projections divide by f - n, so near is at least 0.001 and far is raised to at least
    // near plus 0.001. In perspective with n = 1 and f = 3, the depth terms are 2 and -3: depth 1
    // gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1.
    float n = std::max(cam.nearClipPlane, 1e-3f);
    float f = std::max(cam.farClipPlane, n + 1e-3f);
    Mat4 proj;
    proj.m.fill(0);
    if (cam.orthographic) {
        // orthographicSize is half the visible height. With size 5 and aspect 0.5, a point 5 up or
        // 2.5 to the right lies on the edge of the picture.
        float h = std::max(std::fabs(cam.orthographicSize), 1e-6f);
        proj.at(0, 0) = 1.0f / (h * cam.aspect());
        proj.at(1, 1) = 1.0f / h;
        proj.at(2, 2) = 2.0f / (f - n);
        proj.at(2, 3) = -(f + n) / (f - n);
        proj.at(3, 3) = 1.0f;
    } else {
        // The clamp keeps the tangent away from zero at 0 degrees and from running off to infinity
        // at 180. A field of view of 90 gives fy = 1.
        float fy = 1.0f / std::tan(std::clamp(cam.fieldOfView, 0.001f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        proj.at(0, 0) = fy / cam.aspect();
        proj.at(1, 1) = fy;
        proj.at(2, 2) = (f + n) / (f - n);
        proj.at(2, 3) = -2.0f * f * n / (f - n);
        proj.at(3, 2) = 1.0f;
    }
    return proj * view;
}

// World units per pixel at `depth` in front of the camera.
float WorldPerPixel(const Camera& cam, float depth) {
    // h is half the visible height at that depth. With a 90 degree view, depth 10 and 1000 pixels,
    // h is 10 and a pixel covers 0.02 units. The floor on depth keeps the result positive for
    // points at or behind the camera.
    float h = cam.orthographic
                  ? std::fabs(cam.orthographicSize)
                  : std::max(depth, 0.01f) *
                        std::tan(std::clamp(cam.fieldOfView, 0.001f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return 2.0f * h / static_cast<float>(cam.pixelHeight());
}

// Stable pseudo-random numbers in 0..1 for particle i.
float Hash(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so overflow is fine here. Keeping 24 bits lets the
    // float hold the value exactly, and the division by 2^24 keeps the result below 1.
    unsigned x = static_cast<unsigned>(i) * 747796405u + static_cast<unsigned>(salt) * 2891336453u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    return static_cast<float>(x & 0xffffffu) / static_cast<float>(0x1000000);
}

// The small lift keeps shadows from lying in the same plane as the ground and flickering against
// it. Shadows are depth tested, so seen from above, an opaque layer higher than this hides them.
constexpr float kShadowHeight = 0.05f; // the ground is the plane y = 0
constexpr Color kParticleColor(0.92f, 0.84f, 0.66f, 0.8f);
constexpr int kMaxParticlesDrawn = 256; // per system
} // namespace

// The renderer owns these GL objects, so it has to go before the context that holds them.
GlRenderer::~GlRenderer() {
    if (!ready_)
        return;
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteProgram(program_);
}

// Returns false with the reason in `error`; ready_ then stays false and DrawScene does no more
// than clear the screen.
bool GlRenderer::Init(std::string& error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs)
        return false;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader attached to a program lives on until the program is deleted, so both can be
    // released here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uMode_ = glGetUniformLocation(program_, "uMode");

    glGenBuffers(1, &instanceVbo_);
    // Capsules have no mesh of their own; AddShape puts them together from a cylinder and two
    // spheres.
    const ShapeKind kinds[kMeshCount] = {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Cone,
                                         ShapeKind::Sphere, ShapeKind::Plane};
    for (int i = 0; i < kMeshCount; ++i) {
        MeshData d = BuildPrimitiveMesh(kinds[i]);
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        // The vertex array records the index buffer binding and the attribute layout, so it must
        // be bound before either is set.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)),
                     d.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // A vertex is six floats, position then normal, so the normal starts at byte 12.
        // BuildPrimitiveMesh has to deliver that layout.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // glVertexAttribPointer remembers the buffer bound at the time of the call. Switching now
        // leaves attributes 0 and 1 on the mesh's own vertices, while those below read the
        // instance buffer shared by all the meshes.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (unsigned a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(2 + a);
            // Locations 2 to 5 take the matrix columns and 6 the colour, at byte 64. Instance must
            // therefore stay twenty packed floats in this order. The divisor of 1 moves on once
            // per instance instead of once per vertex.
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(a * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + a, 1);
        }
        m.indexCount = static_cast<int>(d.indices.size());
    }
    glBindVertexArray(0);
    // GL holds an error flag until it is read, so one check here covers the buffer and attribute
    // calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while preparing the meshes";
        return false;
    }
    ready_ = true;
    return true;
}

// The size is kept for SaveScreenshot, and is at least 1 by 1 even when the window reports zero.
void GlRenderer::BeginFrame(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    stats_ = {};
    glViewport(0, 0, width_, height_);
    // glClear obeys the write masks. DrawScene leaves the stencil mask at 0 after a frame with
    // outlines, so without this reset the old marks would survive the next clear.
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
}

void GlRenderer::ClearBatches() {
    for (Batch* b : {&opaque_, &outlined_, &hulls_, &shadows_})
        for (auto& v : *b)
            v.clear();
    translucent_.clear();
}

// The first three passes are filed by mesh, so that one call can draw a whole list. Translucent
// instances share one list, since they have to be sorted across meshes; squared distance gives the
// same order without a square root. cameraPosition_ must be set beforehand.
void GlRenderer::AddInstance(int mesh, const Mat4& model, Color color, Pass pass) {
    Instance inst{model.m, {color.r, color.g, color.b, color.a}};
    switch (pass) {
    case Pass::Opaque:
        opaque_[static_cast<size_t>(mesh)].push_back(inst);
        break;
    case Pass::Outlined:
        outlined_[static_cast<size_t>(mesh)].push_back(inst);
        break;
    case Pass::Hull:
        hulls_[static_cast<size_t>(mesh)].push_back(inst);
        break;
    case Pass::Translucent: {
        Vector3 centre(model.at(0, 3), model.at(1, 3), model.at(2, 3));
        translucent_.push_back({(centre - cameraPosition_).SqrMagnitude(), mesh, inst});
        break;
    }
    }
}

// `frame` places and turns the shape; the size is applied first, along the shape's own axes.
void GlRenderer::AddShape(ShapeKind kind, const Mat4& frame, Vector3 size, Color color, Pass pass) {
    switch (kind) {
    case ShapeKind::Box:
        return AddInstance(kBox, frame * Mat4::TRS({}, {}, size), color, pass);
    case ShapeKind::Cylinder:
        return AddInstance(kCylinder, frame * Mat4::TRS({}, {}, size), color, pass);
    case ShapeKind::Cone:
        return AddInstance(kCone, frame * Mat4::TRS({}, {}, size), color, pass);
    case ShapeKind::Sphere:
        return AddInstance(kSphere, frame * Mat4::TRS({}, {}, size), color, pass);
    case ShapeKind::Plane:
        return AddInstance(kPlane, frame * Mat4::TRS({}, {}, size), color, pass);
    case ShapeKind::Capsule: {
        // Round ends as deep as the capsule is wide; a capsule shorter than that is a squashed ball.
        float cap = (std::fabs(size.x) + std::fabs(size.z)) * 0.5f;
        // A capsule of size (1, 3, 1) has cap 1 and body 2: a cylinder 2 tall with balls centred
        // at -1 and 1, reaching 1.5 each way. With a height of 0.8 the body would be negative, and
        // a single flattened ball is drawn.
        float body = std::fabs(size.y) - cap;
        if (body <= 0.0f)
            return AddInstance(kSphere, frame * Mat4::TRS({}, {}, size), color, pass);
        AddInstance(kCylinder, frame * Mat4::TRS({}, {}, {size.x, body, size.z}), color, pass);
        for (float end : {-1.0f, 1.0f})
            AddInstance(kSphere, frame * Mat4::TRS({0, end * body * 0.5f, 0}, {}, {size.x, cap, size.z}),
                        color, pass);
        return;
    }
    }
}

// The shadow is a flat quad straight below the object's centre, whatever the light direction. It
// is a quarter wider than the larger horizontal extent, because the shader fades the blob to
// nothing before the quad's corners.
void GlRenderer::AddShadow(const ShapeRenderer& sr, const Mat4& objectMatrix, float alpha) {
    Bounds b = sr.LocalBounds();
    const Transform& t = sr.transform();
    Vector3 s = t.lossyScale();
    Vector3 centre = objectMatrix.TransformPoint(b.center);
    float radius = std::max(std::fabs(b.extents.x * s.x), std::fabs(b.extents.z * s.z)) * 1.25f;
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0.01f))
        return;
    // Higher objects cast fainter shadows.
    float base = objectMatrix.TransformPoint(b.center - Vector3(0, b.extents.y, 0)).y;
    // An object resting on the ground keeps full strength, one whose base is 3 up gets 0.75, and
    // from 8.4 up it stays at 0.3.
    float fade = std::clamp(1.0f - base / 12.0f, 0.3f, 1.0f);
    Mat4 m = Mat4::TRS({centre.x, kShadowHeight, centre.z}, {}, {radius * 2.0f, 1.0f, radius * 2.0f});
    Instance inst{m.m, {0.05f, 0.06f, 0.08f, 0.45f * alpha * fade}};
    shadows_[kPlane].push_back(inst);
}

void GlRenderer::AddLines(Scene& scene) {
    for (LineRenderer* line : scene.FindObjectsOfType<LineRenderer>()) {
        if (!line->enabled() || line->positionCount() < 2 || !(line->width > 0.0f))
            continue;
        std::vector<Vector3> pts = line->WorldPositions();
        float thickness = line->width * 0.25f;
        Pass pass = line->color.a < 1.0f ? Pass::Translucent : Pass::Opaque;
        Color c = line->color;
        c.a = std::clamp(c.a, 0.0f, 1.0f);
        for (size_t i = 1; i < pts.size(); ++i) {
            Vector3 d = pts[i] - pts[i - 1];
            float len = d.Magnitude();
            // Repeated points give a segment without a direction, and the division below would
            // blow up.
            if (len < 1e-4f)
                continue;
            Vector3 dir = d / len;
            // LookRotation needs an up vector that is not parallel to the direction, so segments
            // within about 8 degrees of vertical use the x axis.
            Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
            // Raising the box by half its thickness rests a level line on its points. A width of
            // 0.4 gives a box 0.1 thick, lifted by 0.05.
            Vector3 mid = (pts[i] + pts[i - 1]) * 0.5f + Vector3(0, thickness * 0.5f, 0);
            // Overlapping by a width hides the seams at the corners.
            AddInstance(kBox,
                        Mat4::TRS(mid, Quaternion::LookRotation(dir, up),
                                  {line->width, thickness, len + line->width * 0.5f}),
                        c, pass);
        }
    }
}

// Nothing is stored between frames: a puff's place follows from its index and the time alone, so
// the same time gives the same picture.
void GlRenderer::AddParticles(Scene& scene, double time) {
    for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled())
            continue;
        int count = std::min(ps->particleCount(), kMaxParticlesDrawn);
        if (count <= 0)
            continue;
        Vector3 origin = ps->transform().position();
        float life = std::max(ps->startLifetime, 0.1f);
        for (int i = 0; i < count; ++i) {
            // Each puff rises and spreads over its life, then starts again from the source.
            float phase = std::fmod(static_cast<float>(time) / life + Hash(i, 1), 1.0f);
            // Different salts give a particle unrelated values for its start, direction and reach.
            float angle = Hash(i, 2) * 6.2831853f;
            float reach = (0.3f + Hash(i, 3) * 0.9f) * phase;
            Vector3 p =
                origin + Vector3(std::cos(angle) * reach, 0.2f + phase * 1.6f, std::sin(angle) * reach);
            // Halfway through its life a puff is 1.0 above the source, 0.23 across and at alpha
            // 0.4. It is fully faded by the time it starts over, so the jump back does not show.
            float size = 0.12f + 0.22f * phase;
            Color c = kParticleColor;
            c.a *= 1.0f - phase;
            AddInstance(kSphere, Mat4::TRS(p, {}, {size, size, size}), c, Pass::Translucent);
        }
    }
}

void GlRenderer::Collect(Scene& scene, const Camera& camera, double time) {
    ClearBatches();
    // Must come before any shape is added, as AddInstance measures translucent distances from
    // here.
    cameraPosition_ = camera.transform().position();
    for (ShapeRenderer* sr : scene.FindObjectsOfType<ShapeRenderer>()) {
        if (!sr->enabled() || sr->shapes.empty())
            continue;
        const Transform& t = sr->transform();
        Vector3 scale = t.lossyScale();
        Mat4 objectMatrix = Mat4::TRS(t.position(), t.rotation(), scale);
        const Outline* outline = nullptr;
        // Climbs from the object through its parents and takes the nearest usable outline. A
        // disabled or fully transparent one does not end the search, so a parent's can still
        // apply.
        for (GameObject* o = &sr->gameObject(); o && !outline; o = o->parent())
            if (auto* ol = o->GetComponent<Outline>();
                ol && ol->enabled() && ol->ParametersEnabled() && ol->OutlineColor().a > 0.0f)
                outline = ol;
        float grow = 0.0f;
        if (outline) {
            float depth = camera.WorldToScreenPoint(t.position()).z;
            // The outline width is in pixels and is converted at the depth of the object's origin,
            // so it looks equally thick near and far.
            grow = outline->OutlineWidth() * WorldPerPixel(camera, depth);
        }
        for (const Shape& shape : sr->shapes) {
            float a = sr->DrawnAlpha(shape);
            if (a <= 0.0f)
                continue;
            Mat4 frame =
                objectMatrix * Mat4::TRS(shape.offset, Quaternion::Euler(shape.rotation), Vector3::one());
            Color c(shape.color.r, shape.color.g, shape.color.b, a);
            Pass pass = a < 1.0f ? Pass::Translucent : (outline ? Pass::Outlined : Pass::Opaque);
            AddShape(shape.kind, frame, shape.size, c, pass);
            if (outline && grow > 0.0f) {
                // Grown by the same world width on every side, whatever the object's scale.
                auto widen = [&](float size, float s) {
                    // The frame already contains the object's scale, so the growth is divided by
                    // it. Growing by 0.1 at scale 2 turns size 1 into 1.1, which is 2.2 in the
                    // world, 0.1 more on either side. copysign makes negative sizes grow outwards
                    // as well.
                    return size + std::copysign(2.0f * grow / std::max(std::fabs(s), 1e-4f), size);
                };
                Vector3 hull(widen(shape.size.x, scale.x),
                             shape.kind == ShapeKind::Plane ? shape.size.y : widen(shape.size.y, scale.y),
                             widen(shape.size.z, scale.z));
                AddShape(shape.kind, frame, hull, outline->OutlineColor(), Pass::Hull);
            }
        }
        if (sr->castShadows)
            AddShadow(*sr, objectMatrix, std::clamp(sr->alpha, 0.0f, 1.0f));
    }
    AddLines(scene);
    AddParticles(scene, time);
    // Blending depends on order, so the farthest is drawn first. Instances at equal distance may
    // come out in either order.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
}

// Allocating the buffer anew for every call lets the driver keep the old contents for draws still
// under way, which is what allows all batches to share it.
void GlRenderer::DrawInstances(int mesh, const Instance* data, size_t count) {
    if (count == 0)
        return;
    const Mesh& m = meshes_[mesh];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), data, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats_.instances += static_cast<int>(count);
    ++stats_.drawCalls;
}

void GlRenderer::DrawBatch(const Batch& batch) {
    for (int i = 0; i < kMeshCount; ++i)
        DrawInstances(i, batch[static_cast<size_t>(i)].data(), batch[static_cast<size_t>(i)].size());
}

// Needs BeginFrame first for the viewport and write masks. Without a camera, or before Init has
// succeeded, the screen is cleared and nothing else is drawn.
void GlRenderer::DrawScene(Scene& scene, const Camera* camera) {
    Color bg = camera ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!camera || !ready_)
        return;
    double time = scene.engine() ? scene.engine()->time().time : 0.0;
    Collect(scene, *camera, time);

    Mat4 vp = ViewProjection(*camera);
    Vector3 light = Vector3(-0.35f, 1.0f, -0.45f).Normalized();
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, vp.m.data());
    glUniform3f(uLightDir_, light.x, light.y, light.z);
    glUniform1i(uMode_, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Opaque models, planes last and highest first: the ground layers (paths over a clearing over the
    // ground) then shade each pixel about once, the rest failing the depth test early. Outlined models mark
    // their pixels in the stencil; the stencil test is left off otherwise, as it slows software drivers.
    auto& planes = opaque_[kPlane];
    // Element 13 of the column-by-column matrix is the height of the plane's centre.
    std::sort(planes.begin(), planes.end(),
              [](const Instance& a, const Instance& b) { return a.model[13] > b.model[13]; });
    DrawBatch(opaque_);
    bool anyOutline = std::any_of(outlined_.begin(), outlined_.end(), [](auto& v) { return !v.empty(); });
    if (anyOutline) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // The mark is written just where the outlined model passes the depth test. Parts behind an
        // opaque model stay unmarked, so the hull pass fills them with the outline colour.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawBatch(outlined_);
        // Protects the marks during the hull pass, which still has GL_REPLACE set. Otherwise the
        // first hull would mark its own pixels and cut holes in hulls drawn after it.
        glStencilMask(0x00);
        glDisable(GL_STENCIL_TEST);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on, drawing is tested against the opaque depth but leaves it unchanged, so blended
    // things do not hide one another.
    glDepthMask(GL_FALSE);
    // Shadows darken the ground where it can be seen, under everything standing on it.
    glUniform1i(uMode_, 2);
    DrawBatch(shadows_);

    // The highlight: the grown models, only outside the outlined silhouettes, seen through anything.
    if (anyOutline) {
        glUniform1i(uMode_, 1);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        DrawBatch(hulls_);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
    }

    // Translucent models far to near, in runs of one mesh, front faces only so a ghost does not show its
    // own far side. With x right, y up and z into the view, outward faces run clockwise on screen.
    glUniform1i(uMode_, 0);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    std::vector<Instance> run;
    for (size_t i = 0; i < translucent_.size();) {
        size_t j = i;
        run.clear();
        // Grouping neighbours alone keeps the far to near order. Box, box, sphere, box becomes
        // three draws, not two.
        while (j < translucent_.size() && translucent_[j].mesh == translucent_[i].mesh)
            run.push_back(translucent_[j++].instance);
        DrawInstances(translucent_[i].mesh, run.data(), run.size());
        i = j;
    }
    // Culling, winding, depth writes and blending return to GL's defaults before the overlay
    // draws; the depth test stays on.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The overlay comes after the scene, so it lies on top and appears in screenshots.
void GlRenderer::EndFrame() {
    if (overlay_)
        overlay_();
    ++framesDrawn_;
}

// Call it after EndFrame and before the buffers are swapped, since the back buffer's contents are
// undefined after a swap.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) {
    if (framesDrawn_ == 0)
        return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    // By default GL pads rows to four bytes. At width 541 a row is 1623 bytes and would be padded
    // to 1624, running past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // A failure to create the folder is not reported by itself; it shows up as a failed write
    // below.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // OpenGL's rows run bottom to top.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.string().c_str(), width_, height_, 3, pixels.data(), width_ * 3) != 0;
}

} // namespace rh
