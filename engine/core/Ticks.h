#pragma once

#include <cstdint>
#include <functional>

// The millisecond tick counter every timer and task reads. It is SDL's counter
// unless a test installs its own source.
uint32_t GetTicks();

// Installs a tick source (tests); an empty function restores SDL's counter.
void SetTickSource(std::function<uint32_t()> source);
