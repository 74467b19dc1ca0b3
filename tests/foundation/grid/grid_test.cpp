/*
 * Builds grids of plants under a field object and checks where the cells lie, how they are stored
 * and where their items come from. The tests call CreateGrid and then read the result twice over:
 * GridList is flat, GridMap is indexed by column and row, and both refer to the same cells. Items
 * are taken from the pool named after the template, so one returned there earlier is used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixture.h"
#include "foundation/grid/grid_controller.h"

using namespace engine;

namespace {

struct Plant : Component {};

class GridTest : public testing_support::EngineTest {
protected:
    // Initialisers run after the EngineTest base is built, so the engine is available here. The
    // template's name is also the item and pool name that the tests expect.
    Plant* plantTemplate = &Engine().CreateTemplate("CottonPlant").AddComponent<Plant>();
    GameObject& field = Engine().CreateObject("Field");
};

TEST_F(GridTest, CellsAreCentredOnTheParentAlongTheWorldAxes) {
    field.transform().SetPosition({10, 0, 10});
    field.transform().SetRotation(Quaternion::Euler(0, 45, 0));  // not used for the layout
    GridController<Plant> grid(plantTemplate, &field.transform(), {3, 2}, 2, 0.25f, false);
    grid.CreateGrid();

    // The second index runs fastest. Along an axis of n cells a position is centre + (i - (n - 1)
    // / 2) * spacing: the first x is 10 + (0 - 1) * 2 = 8 and the first z is 10 + (0 - 0.5) * 2 =
    // 9.
    const std::vector<Vector3> expected = {{8, 0, 9}, {8, 0, 11}, {10, 0, 9}, {10, 0, 11}, {12, 0, 9}, {12, 0, 11}};
    ASSERT_EQ(grid.GridList.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto& cell = *grid.GridList[k];
        Plant* plant = cell.Object.get();
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(cell.WorldPosition, expected[k]) << k;
        const Vector3 at = plant->transform().position();
        EXPECT_NEAR(at.x, expected[k].x, 1e-4f) << k;
        EXPECT_NEAR(at.z, expected[k].z, 1e-4f) << k;
        EXPECT_EQ(plant->transform().parent(), &field.transform());
        EXPECT_EQ(plant->gameObject().name, "CottonPlant");
        // A whole-degree heading about the vertical only.
        const Vector3 forward = plant->transform().forward();
        EXPECT_NEAR(forward.y, 0, 1e-4f);
        // atan2(x, z) gives the angle from the z axis, in degrees after scaling. The tolerance
        // allows for float rounding in the quaternion.
        const float heading = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
        EXPECT_NEAR(heading, std::round(heading), 0.05f) << k;
    }
    ASSERT_EQ(grid.GridMap.size(), 3u);
    ASSERT_EQ(grid.GridMap[0].size(), 2u);
    // With two rows, cell [i][j] sits at i * 2 + j in the list: 2 * 2 + 1 = 5.
    EXPECT_EQ(grid.GridMap[2][1], grid.GridList[5]);
    grid.GridMap[1][0]->IsEmpty = false;  // one cell, seen from both
    EXPECT_FALSE(grid.GridList[2]->IsEmpty);
}

TEST_F(GridTest, JitterStaysWithinItsFractionOfTheSpacing) {
    field.transform().SetPosition({0, 3, 0});
    GridController<Plant> grid(plantTemplate, &field.transform(), {8, 8}, 2, 0.25f, true);
    grid.CreateGrid();
    ASSERT_EQ(grid.GridList.size(), 64u);
    // Guards against a grid that ignores jitter, which would pass the distance checks below.
    bool moved = false;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // Eight cells at spacing 2 start at (0 - 3.5) * 2 = -7. Jitter may add up to 0.25 * 2
            // = 0.5 on x and z, while the height stays the parent's 3.
            const Vector3 centre{2.0f * static_cast<float>(i) - 7, 3, 2.0f * static_cast<float>(j) - 7};
            const Vector3 at = grid.GridMap[i][j]->WorldPosition;
            EXPECT_LE(std::abs(at.x - centre.x), 0.5f + 1e-5f);
            EXPECT_LE(std::abs(at.z - centre.z), 0.5f + 1e-5f);
            EXPECT_EQ(at.y, 3);
            moved = moved || std::abs(at.x - centre.x) > 1e-3f;
        }
    EXPECT_TRUE(moved);
}

TEST_F(GridTest, AnEmptySizeOrAMissingParentMakesNoItems) {
    const Vector2Int sizes[] = {{0, 3}, {3, 0}, {-2, 2}};
    for (Vector2Int size : sizes) {
        GridController<Plant> grid(plantTemplate, &field.transform(), size, 1, 0, false);
        grid.CreateGrid();
        EXPECT_TRUE(grid.GridList.empty()) << size.x << " x " << size.y;
    }
    // The template is not counted as an object in the scene, so zero means no plant was made.
    EXPECT_EQ(Engine().FindObjectsOfType<Plant>().size(), 0u);

    LogCapture log;
    // A missing parent is logged as one error and does not throw.
    GridController<Plant> orphan(plantTemplate, nullptr, {2, 2}, 1, 0, false);
    orphan.CreateGrid();
    EXPECT_TRUE(orphan.GridList.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(GridTest, ItemsComeFromThePoolNamedAfterTheTemplate) {
    // Puts one known, switched-off plant into the pool. The first cell must take it and switch it
    // on again.
    Plant* pooled = Pooling::PoolShortcuts::Retrieve(plantTemplate, "CottonPlant");
    pooled->gameObject().SetActive(false);
    Pooling::PoolShortcuts::Pool(pooled, "CottonPlant");
    GridController<Plant> grid(plantTemplate, &field.transform(), {1, 2}, 1, 0, false);
    grid.CreateGrid();
    ASSERT_EQ(grid.GridList.size(), 2u);
    EXPECT_EQ(grid.GridList[0]->Object.get(), pooled);
    EXPECT_TRUE(pooled->gameObject().activeInHierarchy());
}

}  // namespace
