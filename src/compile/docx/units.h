#pragma once
// The Word format's units: twips (1/20 point) for lengths, half-points for
// font sizes, EMU (12,700 to the point) for picture extents, eighths of a
// point for borders. Every value is worked out in 32-bit floats and rounded
// half away from zero.
#include <cmath>
#include <cstdint>

namespace wrenmoor {

inline std::int64_t docx_round(float value) { return std::llround(value); }
inline std::int64_t twips(float points) { return docx_round(points * 20.0f); }

}  // namespace wrenmoor
