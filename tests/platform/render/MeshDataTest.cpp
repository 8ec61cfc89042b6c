/*
 * Checks the vertices and indices that MeshData::forShape builds for the built-in shapes. One
 * parameterised test runs over a table of shapes and compares each mesh with its expected half
 * extents, then checks its normals and the winding of its triangles. A second test looks for holes
 * in the closed shapes by matching directed edges, and the last expects no triangles for the Mesh
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshData.h"

using namespace miasto;

namespace {

struct ShapeCase {
    const char* name;
    ShapeKind shape;
    Vec3 halfExtent;  // the shape's bounding box is [-halfExtent, halfExtent], except the plane's y
    bool closed;      // a solid around the origin
};

class BuiltInShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltInShape, FillsItsBoundsWithOutwardTrianglesAndUnitNormals) {
    const ShapeCase& c = GetParam();
    MeshData mesh = MeshData::forShape(c.shape);
    ASSERT_GT(mesh.triangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // The bounds start inside out, so the first vertex replaces both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        lo = Vec3::min(lo, v.position);
        hi = Vec3::max(hi, v.position);
        EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(lo.x, -c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-4f);
    EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-4f);
    EXPECT_NEAR(lo.z, -c.halfExtent.z, 1e-4f);

    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
        Vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
             p = mesh.vertices[mesh.indices[t + 2]].position;
        // The cross product follows the order of the corners, so swapping two of them flips it.
        // Its length is twice the triangle's area, which makes zero mean a collapsed triangle.
        Vec3 n = Vec3::cross(b - a, p - a);
        ASSERT_GT(n.length(), 0) << "degenerate triangle " << t / 3;
        // Out of a solid around the origin: the face normal points away from the centre.
        Vec3 reference = c.closed ? (a + b + p) / 3 : mesh.vertices[mesh.indices[t]].normal;
        // The plane and the quad enclose nothing, so their winding is held against the stored
        // normal of the first corner instead of a direction from the centre.
        EXPECT_GT(Vec3::dot(n, reference), 0) << c.name << " triangle " << t / 3 << " faces inwards";
    }
}

// The last argument turns the case's name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, BuiltInShape,
                         ::testing::Values(ShapeCase{"box", ShapeKind::Box, {0.5f, 0.5f, 0.5f}, true},
                                           ShapeCase{"sphere", ShapeKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
                                           ShapeCase{"capsule", ShapeKind::Capsule, {0.5f, 1, 0.5f}, true},
                                           ShapeCase{"cylinder", ShapeKind::Cylinder, {0.5f, 1, 0.5f}, true},
                                           ShapeCase{"plane", ShapeKind::Plane, {5, 0, 5}, false},
                                           ShapeCase{"quad", ShapeKind::Quad, {0.5f, 0.5f, 0}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MeshData, ClosedShapesHaveNoHoles) {
    // Every edge of a closed surface is shared by exactly two triangles (by position, as the
    // shapes repeat vertices along hard edges and seams).
    for (ShapeKind shape : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder}) {
        MeshData mesh = MeshData::forShape(shape);
        // Rounding to a ten-thousandth of a unit gives repeated vertices one key despite tiny
        // float differences: x = 0.5 becomes 5000.
        auto key = [&](uint32_t i) {
            Vec3 p = mesh.vertices[i].position;
            return std::tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        };
        // Counts edges by start and end. The remainder closes the triangle, as e = 2 runs from the
        // third corner back to the first.
        std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> directed;
        for (size_t t = 0; t < mesh.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) directed[{key(mesh.indices[t + e]), key(mesh.indices[t + (e + 1) % 3])}]++;
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << "shape " << int(shape) << ": an edge used twice in one direction";
            // Neighbours wound the same way walk their shared edge in opposite directions, so one
            // use each way means two triangles meet there.
            auto back = directed.find({edge.second, edge.first});
            EXPECT_TRUE(back != directed.end()) << "shape " << int(shape) << ": an open edge";
        }
    }
}

TEST(MeshData, MeshKindHasNoBuiltInGeometry) { EXPECT_EQ(MeshData::forShape(ShapeKind::Mesh).triangleCount(), 0u); }

}  // namespace
