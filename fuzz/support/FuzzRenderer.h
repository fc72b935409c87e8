#pragma once

// For targets whose loaders make textures or draw: a software renderer on a
// small surface, adopted as the program's renderer once per process (linked
// from fuzz_render_support).
namespace korvfuzz {

void UseSoftwareRenderer();
// Clears the surface and draws whatever is pending.
void FlushFrame();

} // namespace korvfuzz
