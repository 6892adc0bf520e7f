#pragma once
// How a stick's raw position becomes movement or turning: a radial dead zone
// (a worn stick resting off centre does nothing), the rest rescaled so the
// output still starts at zero and reaches one at full deflection, then a
// response curve on the length (exponent 1 linear; higher exponents give
// fine control near the centre and full speed at the edge).
#include <glm/vec2.hpp>

namespace bh::input {

glm::vec2 shapeStick(glm::vec2 raw, float deadZone, float exponent);

}  // namespace bh::input
