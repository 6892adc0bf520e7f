/*
 * Bounds-checks a draw list's batches and then its indices, stopping at the first fault and
 * describing it when `why` is given.
 */
#include "platform/render/ui_validation.h"

namespace bh::render {

bool validateUiDrawList(const UiDrawList& list, std::string* why) {
  const auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  for (std::size_t b = 0; b < list.batches.size(); ++b) {
    const UiBatch& batch = list.batches[b];
    // Added in 64 bits because a 32-bit sum can wrap: firstIndex 4294967295 plus indexCount 3
    // would become 2 and pass.
    if (static_cast<std::uint64_t>(batch.firstIndex) + batch.indexCount > list.indices.size()) {
      return fail("batch " + std::to_string(b) + " reads indices past the end (" + std::to_string(batch.firstIndex) +
                  " + " + std::to_string(batch.indexCount) + " > " + std::to_string(list.indices.size()) + ")");
    }
    if (batch.indexCount % 3 != 0) return fail("batch " + std::to_string(b) + " is not made of whole triangles");
  }
  // Covers the whole index array, including entries that no batch draws.
  for (std::size_t i = 0; i < list.indices.size(); ++i) {
    if (list.indices[i] >= list.vertices.size()) {
      return fail("index " + std::to_string(i) + " names vertex " + std::to_string(list.indices[i]) + " of " +
                  std::to_string(list.vertices.size()));
    }
  }
  return true;
}

}  // namespace bh::render
