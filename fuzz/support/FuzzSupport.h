#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares. Linking fuzz_support also brings in
// LLVMFuzzerInitialize, which runs Init() once before the first input.
namespace korvfuzz {

// Points the assets root and the per-user folder at a fresh temporary folder
// (removed at exit) and keeps the log off the disc and the terminal: a run of
// millions of inputs would otherwise fill both. KORV_FUZZ_LOG=1 in the
// environment lets the log lines through to the terminal, to read a crash.
void Init();

// Writes the bytes through the file layer (TFile) to a logical path: a plain
// name lands in the temporary assets root, "user:name" in the user folder.
// Folders on the way are made.
void WriteInput(const std::string& logicalPath, const uint8_t* data, size_t size);

// The temporary folder's path (ends with "assets/"), for targets that copy
// companion files from the demo assets next to their input.
const std::string& AssetsRoot();

// The demo assets of the source tree ("…/assets/").
std::string DemoAssetsRoot();

} // namespace korvfuzz

namespace korvfuzz {

// Makes a file or folder of the demo assets (e.g. "textures") visible under
// the temporary assets root, for loaders whose input names other files.
// Loaders only read there.
void LinkDemoAsset(const std::string& relative);

} // namespace korvfuzz

namespace korvfuzz {

// For files saved with a checksum: an odd first byte writes the rest of the
// input as the payload of a file saved the game's way (checksum seed 0), so
// the fuzzer reaches the reader behind the checksum; an even one writes the
// rest as it stands, so damaged headers and checksums are tried too.
void WriteSavedInput(const std::string& logicalPath, const uint8_t* data, size_t size);

} // namespace korvfuzz
