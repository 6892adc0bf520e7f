// Compiles nothing of its own: the target it belongs to builds the shared
// precompiled header that other targets reuse.
