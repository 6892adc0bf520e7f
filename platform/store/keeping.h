#pragma once
// Whether a store's folder outlives the process. A scratch folder (a test's,
// or one client of a headless match) is removed with the process, so its
// writes are never pushed to disk; reads, checks and the rest are the same.

namespace bh::store {

enum class Keeping { OnDisk, Scratch };

}  // namespace bh::store
