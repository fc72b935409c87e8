/*
 * Routes every tick read through one function-local source that a test may replace; while that
 * source is empty, SDL_GetTicks answers.
 */
#include "engine/core/Ticks.h"

#include <SDL.h>

#include <utility>

namespace {
std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

uint32_t GetTicks() {
    auto& source = TickSource();
    return source ? source() : SDL_GetTicks();
}

void SetTickSource(std::function<uint32_t()> source) { TickSource() = std::move(source); }
