#pragma once
// Tuning of the navigation mesh build and of the crowd. Lengths in metres, angles in degrees.

#include "platform/core/math.h"

namespace engine {

struct NavigationSettings {
    // --- Mesh build (read at each build) ----------------------------------------------------
    float cellSize = 0.2f;              // ground-plane voxel size; > 0
    float cellHeight = 0.1f;            // vertical voxel size; > 0
    float agentHeight = 2.0f;           // clearance an agent needs under an overhang; > 0
    float agentRadius = 0.5f;           // the walkable area keeps this far from edges and obstacles; >= 0
    float agentMaxClimb = 0.4f;         // highest step an agent walks up; >= 0
    float agentMaxSlope = 45.0f;        // steepest walkable face, 0..90
    float edgeMaxLength = 12.0f;        // longest polygon edge along the mesh border; 0 = unlimited
    float edgeMaxError = 1.3f;          // how far a border may stray from the voxel outline; >= 0
    int regionMinSize = 8;              // islands smaller than this many cells squared are dropped; >= 0
    int regionMergeSize = 20;           // regions smaller than this many cells squared merge; >= 0
    float detailSampleDistance = 6.0f;  // height samples every this many cells; 0 = none
    float detailSampleMaxError = 1.0f;  // height error allowed, in cell heights; >= 0

    // --- Crowd (read when the crowd is made, at each build) ---------------------------------
    int maxAgents = 256;          // agents and avoidance bodies together; >= 1
    float maxAgentRadius = 2.0f;  // the largest agent radius the neighbour search expects; > 0
    // Half-size of the box around a destination (or a placed agent) searched for the mesh.
    // Keep y small so that points do not snap onto raised surfaces nearby.
    Vector3 searchExtents{4.0f, 1.0f, 4.0f};
};

}  // namespace engine
