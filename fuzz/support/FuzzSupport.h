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
