#pragma once
// Recast pipeline for one single-tile navigation mesh (internal): walkable faces are rasterised,
// obstacle volumes are cut out of the walkable area before it is shrunk by the agent radius, and
// the result is handed to Detour.

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/detour_ptr.h"
#include "platform/navigation/navigation_settings.h"

namespace engine::nav_detail {

// A walkable face in world space; corners in order around the face, either winding.
struct WalkableFace {
    std::array<Vector3, 4> corners;
};

// A volume that no agent may enter: a convex footprint on the ground plane (x and z used) and
// the world heights between which it blocks.
struct BlockedVolume {
    std::vector<Vector3> footprint;
    float minY = 0;
    float maxY = 0;
};

struct NavMeshBuildInput {
    std::vector<WalkableFace> faces;
    std::vector<BlockedVolume> obstacles;
};

struct NavMeshBuildResult {
    NavMeshPtr mesh;    // empty when the build failed
    std::string error;  // why, when it failed
    int polygonCount = 0;
};

// Empty string when the settings can be built with; otherwise names the bad field.
std::string ValidateSettings(const NavigationSettings& settings);

NavMeshBuildResult BuildNavMesh(const NavMeshBuildInput& input, const NavigationSettings& settings);

// "(x, y, z)" for log lines.
std::string Describe(Vector3 v);

// Convex hull of the points on the ground plane (x, z), counter-clockwise seen from above;
// fewer than three points when the points span no area.
std::vector<Vector3> GroundHull(std::vector<Vector3> points);

}  // namespace engine::nav_detail
