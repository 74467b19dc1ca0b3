// Helpers on plain values: numbers, vectors, matrices, lists and random picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_fixture.h"
#include "expect_near.h"
#include "foundation/helpers/helper_functions.h"
#include "platform/core/random.h"

using namespace engine;
using testing_support::ExpectNear;
using Utility::HelperFunctions;
using Strings = std::vector<std::string>;

namespace {

// Vectors of these tests agree to within this.
constexpr float kValueTolerance = 1e-4f;

// Random picks queue the draws they are to see (Random::QueueIntDraws, QueueFloatDraws).
class ValueHelpersTest : public testing_support::EngineTest {};

// --- Numbers -------------------------------------------------------------------------------------

TEST_F(ValueHelpersTest, RoundFloatSendsHalvesToTheEvenNeighbour) {
    // 1.25 has an exact binary form, so one digit is a true tie and goes to the even 1.2. 2.5 and
    // 3.5 land on 2 and 4, and -2.5 goes to -2, so ties do not simply move up or away from zero.
    // 2.6 is no tie and rounds to the nearest whole number.
    const struct {
        float value;
        int digits;
        float expected;
    } cases[] = {
        {2.5f, 0, 2},        {3.5f, 0, 4}, {-2.5f, 0, -2},      {1.25f, 1, 1.2f},
        {1.2345f, 2, 1.23f}, {2.6f, 0, 3}, {123.456f, -1, 123},  // no power of ten below 1: whole numbers
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HelperFunctions::RoundFloat(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

// A product of no factors is 1, so an exponent or factorial argument of zero or below gives 1.
TEST_F(ValueHelpersTest, PowAndFactorialTreatNonPositiveArgumentsAsEmptyProducts) {
    // A negative exponent is not read as a reciprocal: 2 to the -3 gives 1, not 0.125. The sign of
    // the base counts as usual, so -3 cubed is -27.
    const struct {
        float value;
        int power;
        float expected;
    } powers[] = {{2, 10, 1024}, {-3, 3, -27}, {0.5f, 3, 0.125f}, {2, 0, 1}, {2, -3, 1}, {10, 1, 10}};
    for (const auto& c : powers)
        EXPECT_FLOAT_EQ(HelperFunctions::Pow(c.value, c.power), c.expected) << c.value << "^" << c.power;

    // 20! is the largest factorial a signed 64-bit integer can hold. 21! is about 5.1e19, past the
    // limit of about 9.2e18, so the call throws instead of returning a wrapped number.
    const struct {
        int value;
        std::int64_t expected;
    } factorials[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {20, 2432902008176640000}};
    for (const auto& c : factorials) EXPECT_EQ(HelperFunctions::Factorial(c.value), c.expected) << c.value << "!";
    EXPECT_THROW(HelperFunctions::Factorial(21), std::overflow_error);
}

TEST_F(ValueHelpersTest, RangeChecksAndInverseClampMindTheirBounds) {
    // A value past one bound comes back as the opposite bound: 11 in 0..10 gives 0 and -1 gives
    // 10. Both bounds belong to the range, so 0 and 10 are returned as they are.
    const struct {
        int value, min, max, expected;
    } wraps[] = {{11, 0, 10, 0}, {-1, 0, 10, 10}, {5, 0, 10, 5}, {0, 0, 10, 0}, {10, 0, 10, 10}};
    for (const auto& c : wraps) EXPECT_EQ(HelperFunctions::InverseClamp(c.value, c.min, c.max), c.expected) << c.value;

    // The default for the upper bound depends on the argument type: 10 in 0..10 is outside for
    // integers and inside for floating-point numbers. Changing a caller's type from int to float
    // therefore changes its result at max unless the flag is passed.
    EXPECT_FALSE(HelperFunctions::InRange(10, 0, 10)) << "integers exclude max by default";
    EXPECT_TRUE(HelperFunctions::InRange(10, 0, 10, true));
    EXPECT_TRUE(HelperFunctions::InRange(0, 0, 10));
    EXPECT_FALSE(HelperFunctions::InRange(-1, 0, 10));
    EXPECT_TRUE(HelperFunctions::InRange(10.0, 0.0, 10.0)) << "floating-point numbers include max by default";
    EXPECT_FALSE(HelperFunctions::InRange(10.0f, 0.0f, 10.0f, false));

    // Unlike the integer form of InRange, both ends count here, with no flag to say so.
    EXPECT_TRUE(HelperFunctions::IsBetween(1, 1, 10));
    EXPECT_TRUE(HelperFunctions::IsBetween(10, 1, 10));
    EXPECT_FALSE(HelperFunctions::IsBetween(11, 1, 10));
    // The check needs only an ordering, so strings work by their alphabetical order.
    EXPECT_TRUE(HelperFunctions::IsBetween(std::string("b"), std::string("a"), std::string("c")));
    // Comparisons with NaN are false, so it must come out as not between. A check written as "not
    // below and not above" would let it through.
    EXPECT_FALSE(HelperFunctions::IsBetween(std::nanf(""), 0.0f, 1.0f));
}

TEST_F(ValueHelpersTest, ApproximateComparisonsAreStrictAndVectorsUseTheDistance) {
    // The default tolerance lies between these two differences: 0.00005 passes and 0.0002 does
    // not.
    EXPECT_TRUE(HelperFunctions::Approximately(1.0f, 1.00005f));
    EXPECT_FALSE(HelperFunctions::Approximately(1.0f, 1.0002f));
    // 1, 1.5 and 0.5 are exact in binary, so the difference equals the tolerance with no rounding
    // and shows that the comparison is a strict less-than.
    EXPECT_FALSE(HelperFunctions::Approximately(1.0f, 1.5f, 0.5f)) << "the tolerance itself is not close enough";
    // An offset of 0.00005 on one axis is also the distance and passes. The next case is off by
    // 0.00006 on three axes, a distance of about 0.000104, which is too far.
    EXPECT_TRUE(HelperFunctions::Approximately(Vector3{1, 2, 3}, Vector3{1, 2, 3.00005f}));
    // Every axis within the tolerance, the distance not.
    EXPECT_FALSE(HelperFunctions::Approximately(Vector3{}, Vector3{0.00006f, 0.00006f, 0.00006f}));

    // The channels are binary fractions, so 0.75 and 0.25 lie exactly 0.25 from the base and test
    // the included bound without rounding. In the second colour 0.875 is 0.375 away, and one
    // channel out of reach is enough to fail.
    const Color base{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(HelperFunctions::Similar(base, {0.75f, 0.25f, 0.5f, 0}, 0.25f)) << "alpha ignored, bounds included";
    EXPECT_FALSE(HelperFunctions::Similar(base, {0.5f, 0.5f, 0.875f, 1}, 0.25f));
}

TEST_F(ValueHelpersTest, RandomSignMapsTheTwoDrawsToPlusAndMinusOne) {
    // Queued draws are used in order, so the first call sees 0 and gives +1, and the second sees 1
    // and gives -1.
    Random::QueueIntDraws({0, 1});
    EXPECT_EQ(HelperFunctions::RandomSign(), 1);
    EXPECT_EQ(HelperFunctions::RandomSign(), -1);
    // The queue is used up here, so these signs come from unscripted draws. With even odds, the
    // chance that 100 draws miss one sign is about 2 to the -99. Comparing the whole set also
    // rules out a result of 0.
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(HelperFunctions::RandomSign());
    EXPECT_EQ(seen, (std::set<int>{-1, 1}));
}

// --- Vectors -------------------------------------------------------------------------------------

TEST_F(ValueHelpersTest, PlanarConversionsKeepTheNamedAxes) {
    // The second component of the flat vector becomes z, and the separate argument fills y.
    EXPECT_EQ(HelperFunctions::ToVector3XZ({1, 2}, 5), (Vector3{1, 5, 2}));
    EXPECT_EQ(HelperFunctions::GetXZ({1, 2, 3}), (Vector2{1, 3}));
    EXPECT_EQ(HelperFunctions::GetYZ({1, 2, 3}), (Vector2{2, 3}));
    // The two points differ in y alone, so the same pair is equal on the XZ plane and unequal on
    // the XY plane.
    EXPECT_TRUE(HelperFunctions::EqualsXZ({1, 2, 3}, {1, 9, 3}));
    EXPECT_FALSE(HelperFunctions::EqualsXY({1, 2, 3}, {1, 9, 3}));
    EXPECT_EQ(HelperFunctions::Vector3AbsY({-1, -2, -3}), (Vector3{-1, 2, -3}));
    // A clamp touches its own axis only: z goes from 9 to 4, while x at -5 and y at 7 stay outside
    // 0..4.
    EXPECT_EQ(HelperFunctions::ClampZ(Vector3{-5, 7, 9}, 0, 4), (Vector3{-5, 7, 4}));
    // With the flag false the vector passes through, although 7 is above the maximum of 4.
    EXPECT_EQ(HelperFunctions::ClampYIf(Vector2{-5, 7}, false, 0, 4), (Vector2{-5, 7}));
    EXPECT_EQ(HelperFunctions::ClampXIf(Vector3{-5, 7, 9}, true, 0, 4), (Vector3{0, 7, 9}));
}

TEST_F(ValueHelpersTest, AngleDirTellsTheSideAroundUp) {
    // Facing +z with +y up, a target towards +x gives 1 and one towards -x gives -1. Straight
    // ahead and straight behind both give 0, so the result cannot tell those apart. The height of
    // 5 in the last case makes no difference.
    const struct {
        Vector3 target;
        float expected;
    } cases[] = {{{1, 0, 0}, 1}, {{-1, 0, 0}, -1}, {{0, 0, 5}, 0}, {{0, 0, -1}, 0}, {{1, 5, 1}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(HelperFunctions::AngleDir({0, 0, 1}, c.target, {0, 1, 0}), c.expected) << c.target;
}

TEST_F(ValueHelpersTest, AngleIsTheZTurnFromUpOntoTheDirection) {
    // The angle is taken from the point (1, 1) and grows counter-clockwise from up. (0, 1) lies to
    // the left and gives 90, (0, 2) lies up and left and gives 45, and (2, 1) lies to the right
    // and gives 270 rather than -90.
    const struct {
        Vector3 to;
        float expected;
    } cases[] = {{{1, 3, 0}, 0}, {{0, 1, 0}, 90}, {{2, 1, 0}, 270}, {{0, 2, 0}, 45}};
    for (const auto& c : cases) {
        EXPECT_NEAR(HelperFunctions::Angle({1, 1, 0}, c.to), c.expected, 1e-3f) << c.to;
        // Both functions must agree on the same table, so a change to the convention of one has to
        // be made in the other.
        EXPECT_NEAR(HelperFunctions::CalculateAngle({1, 1, 0}, c.to), c.expected, 1e-3f) << c.to;
    }
}

TEST_F(ValueHelpersTest, ScreenBoundsCheckHasOnlyAnUpperBound) {
    // The limits 1080 and 1920 are themselves inside, and one more on either axis is outside.
    // Negative coordinates pass however large they are, so a caller that needs a lower limit must
    // check it separately.
    const struct {
        Vector3 point;
        bool inside;
    } cases[] = {
        {{-50, 20, 0}, true},  {{1080, 1920, 0}, true},   {{1081, 0, 0}, false},
        {{0, 1921, 0}, false}, {{-1e6f, -1e6f, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(HelperFunctions::ScreenBoundsCheck(c.point), c.inside) << c.point;
}

TEST_F(ValueHelpersTest, Solve3x3EquationFindsThePointOnThreePlanes) {
    // Each Vector4 holds a plane as ax + by + cz + d = 0, so the constant is moved to the left and
    // changes sign: x = 2 is written {1, 0, 0, -2}.
    const struct {
        Vector4 first, second, third;
        Vector3 expected;
    } cases[] = {
        {{1, 0, 0, -2}, {0, 1, 0, -3}, {0, 0, 1, -4}, {2, 3, 4}},
        // x + y + z = 6, 2y + 5z = -4, 2x + 5y - z = 27
        {{1, 1, 1, -6}, {0, 2, 5, 4}, {2, 5, -1, -27}, {5, 3, -2}},
    };
    for (const auto& c : cases)
        ExpectNear(HelperFunctions::Solve3x3Equation(c.first, c.second, c.third), c.expected, kValueTolerance);

    // The second plane is the first one doubled, so no single point solves the system. The
    // function does not throw; it returns at least one component that is infinite or NaN, and
    // callers have to test for that themselves.
    const Vector3 singular = HelperFunctions::Solve3x3Equation({1, 1, 1, -1}, {2, 2, 2, -2}, {0, 0, 1, 0});
    EXPECT_FALSE(std::isfinite(singular.x) && std::isfinite(singular.y) && std::isfinite(singular.z));
}

// --- Matrices ------------------------------------------------------------------------------------

TEST_F(ValueHelpersTest, DecomposingAPlacementMatrixGivesBackItsParts) {
    // The scale differs per axis and the rotation turns about all three, so swapped axes or a
    // scale left in the rotation would show.
    const Vector3 position{1, 2, 3}, scale{2, 3, 4};
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    const Matrix4x4 matrix = Matrix4x4::TRS(position, rotation, scale);
    const Utility::DecomposedMatrix parts = HelperFunctions::DecomposeMatrix(matrix);
    ExpectNear(parts.localPosition, position, kValueTolerance);
    EXPECT_TRUE(Approximately(parts.localRotation, rotation)) << parts.localRotation;
    ExpectNear(parts.localScale, scale, kValueTolerance);

    // The parent stands away from the origin to show that the matrix is written to the local
    // values. Written as a world position, x = 1 would read back as a local x of -9.
    GameObject& parent = Engine().CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& child = Engine().CreateObject("Child", &parent.transform());
    HelperFunctions::SetTransformFromMatrix(child.transform(), matrix);
    ExpectNear(child.transform().localPosition(), position, kValueTolerance);
    EXPECT_TRUE(Approximately(child.transform().localRotation(), rotation));
    ExpectNear(child.transform().localScale(), scale, kValueTolerance);

    // The first column holds 3 in the top row and 4 in the bottom row, so its length over four
    // rows is sqrt(9 + 16) = 5. Over the upper three rows alone it would be 3.
    Matrix4x4 projective;
    projective(0, 0) = 3;
    projective(3, 0) = 4;
    EXPECT_FLOAT_EQ(HelperFunctions::ExtractScaleFromMatrix(projective).x, 5) << "all four rows count";
}

TEST_F(ValueHelpersTest, TranslationMatrixMovesPointsByTheOffset) {
    const Matrix4x4 m = HelperFunctions::TranslationMatrix({1, 2, 3});
    // A point takes the offset, while a direction, checked next, ignores it and comes back as (1,
    // 1, 1).
    EXPECT_EQ(m.MultiplyPoint3x4({1, 1, 1}), (Vector3{2, 3, 4}));
    EXPECT_EQ(m.MultiplyVector({1, 1, 1}), (Vector3{1, 1, 1}));
    EXPECT_EQ(HelperFunctions::ExtractTranslationFromMatrix(m), (Vector3{1, 2, 3}));
    EXPECT_EQ(HelperFunctions::IdentityMatrix.MultiplyPoint3x4({1, 2, 3}), (Vector3{1, 2, 3})) << "left unchanged";
}

// --- Random picks --------------------------------------------------------------------------------

TEST_F(ValueHelpersTest, RandomElementTakesTheDrawnPositionAndRefusesAnEmptySource) {
    const std::set<std::string> source{"Cotton", "Iron", "Wool"};  // in this order
    // The three draws serve the three successful picks in turn. The last one goes to the vector,
    // where position 1 holds 8.
    Random::QueueIntDraws({2, 0, 1});
    EXPECT_EQ(HelperFunctions::RandomElement(source), "Wool");
    EXPECT_EQ(HelperFunctions::RandomElement(source), "Cotton");
    EXPECT_EQ(HelperFunctions::RandomElement(std::vector<int>{7, 8, 9}), 8);
    EXPECT_THROW(HelperFunctions::RandomElement(std::vector<int>{}), std::out_of_range);
}

TEST_F(ValueHelpersTest, ShuffleReachesEveryOrderAndKeepsTheElements) {
    // With even odds, the chance that 300 shuffles miss one of the six orders is about 1e-23, so
    // this does not fail by bad luck.
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list{0, 1, 2};
        HelperFunctions::Shuffle(list);
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u) << "every order of three, and only permutations";
    std::vector<int> single{7}, none;
    // Lists of one and of no elements have nothing to swap and must pass without an exception.
    HelperFunctions::Shuffle(single);
    HelperFunctions::Shuffle(none);
    EXPECT_EQ(single, std::vector<int>{7});
}

TEST_F(ValueHelpersTest, ChancesPickByWeightAndNeverAZeroChance) {
    // Chances 1, 0, 3: a draw in [0, 1) picks 0, one in [1, 4) picks 2; the draw is in [0, 4].
    const struct {
        float draw;
        int id;
    } cases[] = {{0, 0}, {0.999f, 0}, {1, 2}, {3.999f, 2}, {4, -1}};  // exactly on the total: no pick
    // A draw goes to the first running total above it. The totals are 1, 1 and 4, so a draw of 1
    // skips id 0 and also id 1, whose total adds nothing, and lands on id 2. No total is above 4,
    // hence -1, which callers must expect even when some chances are positive.
    for (const auto& c : cases) {
        Random::QueueFloatDraws({c.draw});
        EXPECT_EQ(HelperFunctions::GetRandomIDFromChances({1, 0, 3}), c.id) << c.draw;
    }
    // With no chances, or none above zero, there is nothing to pick and the answer is also -1.
    EXPECT_EQ(HelperFunctions::GetRandomIDFromChances({}), -1);
    EXPECT_EQ(HelperFunctions::GetRandomIDFromChances({0, 0}), -1);
}

// --- Lists ---------------------------------------------------------------------------------------

TEST_F(ValueHelpersTest, PopsAndLookupsTakeTheRightEnd) {
    std::vector<int> list{1, 2, 3};
    // Each pop both returns the element and removes it, which leaves only the middle one.
    EXPECT_EQ(HelperFunctions::PopFirst(list), 1);
    EXPECT_EQ(HelperFunctions::PopLast(list), 3);
    EXPECT_EQ(list, std::vector<int>{2});
    list.clear();
    EXPECT_THROW(HelperFunctions::PopFirst(list), std::out_of_range);
    EXPECT_THROW(HelperFunctions::PopLast(list), std::out_of_range);

    const std::vector<int> values{4, 7, 8, 10};
    auto even = [](int v) { return v % 2 == 0; };
    auto negative = [](int v) { return v < 0; };
    EXPECT_EQ(HelperFunctions::GetIf(values, even), 4);
    // An empty optional marks "no match", so a found value of 0 could not be mistaken for it. The
    // index form uses -1 instead.
    EXPECT_EQ(HelperFunctions::GetIf(values, negative), std::nullopt);
    // Both 8 and 10 match, and the lower index wins.
    EXPECT_EQ(HelperFunctions::GetIndexIf(values, [](int v) { return v > 7; }), 2);
    EXPECT_EQ(HelperFunctions::GetIndexIf(values, negative), -1);
}

TEST_F(ValueHelpersTest, RemovalsTakeOnlyFirstOccurrences) {
    std::vector<int> list{1, 2, 2};
    // The result tells whether something was removed. One call takes one match, so the second 2
    // stays, unlike with std::erase_if.
    EXPECT_TRUE(HelperFunctions::RemoveIf(list, [](int v) { return v == 2; }));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_FALSE(HelperFunctions::RemoveIf(list, [](int v) { return v == 5; }));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    std::vector<int> many{1, 2, 3, 2, 4};
    // Each listed value takes out one occurrence: the 2 at index 1 goes and the later one stays.
    // The 5 is not in the list and is passed over without an error.
    HelperFunctions::RemoveList(many, {2, 4, 5});
    EXPECT_EQ(many, (std::vector<int>{1, 3, 2}));
}

TEST_F(ValueHelpersTest, RemoveAtMultipleShiftsItsIndexesOrRefusesThemWhole) {
    Strings list{"a", "b", "c", "d", "e"};
    // The indexes refer to the list before any removal and are rewritten in place. Entry 0 removes
    // "a"; entry 1 has shifted to 0 and removes "b"; entry 3 has shifted by two to 1 and removes
    // "d".
    std::vector<int> indexes{0, 1, 3};
    HelperFunctions::RemoveAtMultiple(list, indexes);
    EXPECT_EQ(list, (Strings{"c", "e"}));
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1})) << "each entry is where it was removed";

    // Indexes must rise strictly: a descending pair or a repeat is an invalid argument, while one
    // outside the list is out of range. In {1, 9} the first entry is good, so the whole list has
    // to be checked before the first removal.
    const struct {
        std::vector<int> indexes;
        bool outOfRange;
    } bad[] = {{{1, 9}, true}, {{-1}, true}, {{3, 1}, false}, {{2, 2}, false}};
    for (const auto& c : bad) {
        Strings untouched{"a", "b", "c", "d", "e"};
        // The call may rewrite its indexes, so it gets a copy to compare with the original
        // afterwards.
        std::vector<int> given = c.indexes;
        if (c.outOfRange)
            EXPECT_THROW(HelperFunctions::RemoveAtMultiple(untouched, given), std::out_of_range);
        else
            EXPECT_THROW(HelperFunctions::RemoveAtMultiple(untouched, given), std::invalid_argument);
        EXPECT_EQ(untouched.size(), 5u) << "nothing removed for a bad entry";
        EXPECT_EQ(given, c.indexes);
    }
}

TEST_F(ValueHelpersTest, MovePutsTheElementAtItsNewIndexOrLeavesTheListWhole) {
    // The target is the element's index in the finished list. Moving "a" from 0 to 3 puts it last;
    // inserting before the old index 3 would leave it ahead of "d".
    const struct {
        int from, to;
        Strings expected;
    } cases[] = {
        {0, 3, {"b", "c", "d", "a"}},
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "c", "b", "d"}},
        {2, 2, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        Strings list{"a", "b", "c", "d"};
        HelperFunctions::Move(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " -> " << c.to;
    }
    // A target equal to the size does not mean "append": with four elements, 4 is refused both as
    // source and as target.
    for (auto [from, to] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 0}}) {
        Strings list{"a", "b", "c", "d"};
        EXPECT_THROW(HelperFunctions::Move(list, from, to), std::out_of_range);
        EXPECT_EQ(list, (Strings{"a", "b", "c", "d"})) << from << " -> " << to;
    }
}

TEST_F(ValueHelpersTest, AddUniqueOverwritesOrAdds) {
    std::map<std::string, int> ordered{{"Wool", 1}};
    std::unordered_map<std::string, int> hashed{{"Wool", 1}};
    // An existing key gets the new value, so "Wool" goes from 1 to 5, where a plain insert would
    // keep 1. The ordered and the hashed map behave alike.
    HelperFunctions::AddUnique(ordered, "Wool", 5);
    HelperFunctions::AddUnique(ordered, "Iron", 2);
    HelperFunctions::AddUnique(hashed, std::string("Wool"), 5);
    EXPECT_EQ(ordered, (std::map<std::string, int>{{"Iron", 2}, {"Wool", 5}}));
    EXPECT_EQ(hashed.at("Wool"), 5);
}

}  // namespace
