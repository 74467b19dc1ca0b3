#pragma once
// Sine and cosine of one angle together, for the turns of the step loop (internal): within two
// units in the last place of std::sin and std::cos for |radians| up to 1e6, in a few
// multiplications and no call. Beyond that range, and for infinities and NaN, the standard
// functions answer.

#include <cmath>
#include <cstdint>

namespace engine::tween_detail {

struct SineCosine {
    float sine = 0;
    float cosine = 1;
};

inline SineCosine SinCos(float radians) {
    if (!(std::fabs(radians) <= 1e6f)) return {std::sin(radians), std::cos(radians)};
    // To r in [-pi/4, pi/4] and the quarter turn q it was taken from; in double, so that the
    // subtraction loses nothing a float could show.
    const double x = radians;
    const double quarters = std::nearbyint(x * 0.63661977236758134308);  // 2 / pi
    const auto r = static_cast<float>(x - quarters * 1.57079632679489661923);
    const float z = r * r;
    // Minimax polynomials on [-pi/4, pi/4], accurate to float precision.
    const float s = r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const float c =
        1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    switch (static_cast<std::int64_t>(quarters) & 3) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

}  // namespace engine::tween_detail
