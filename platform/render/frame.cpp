/*
 * Builds a camera's view and projection matrices. viewMatrixFrom() leads from the left-handed
 * world to GL view space, and projectionFor() picks the projection by the camera's orthographic
 * flag.
 */
#include "platform/render/frame.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bh::render {

glm::mat4 viewMatrixFrom(const glm::mat4& cameraToWorld) {
  // Mirror z so that the camera's forward (+z, left-handed) becomes GL's -z.
  const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // The inverse applies first and takes the world into the camera's space, where a point 5 units
  // ahead has z = 5; the mirror then makes that -5.
  return mirror * glm::inverse(cameraToWorld);
}

glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 orthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane) {
  return glm::ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearPlane, farPlane);
}

glm::mat4 projectionFor(const CameraView& camera, float aspect) {
  return camera.orthographic
             ? orthographicProjection(camera.orthographicSize, aspect, camera.nearPlane, camera.farPlane)
             : perspectiveProjection(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
}

}  // namespace bh::render
