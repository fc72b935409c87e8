#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"

#include <cstdio>
#include <string>

// Logical paths: "user:name" lies in the per-user data folder; any other path
// that does not hold "assets/" lies under the assets root.
std::string ResolvePath(const std::string& logicalPath);
bool FileExists(const std::string& logicalPath);

// The folder that relative logical paths resolve into; "assets/" by default.
// Tests point it at a fixture folder (the value must end with "assets/").
void SetAssetsRoot(const std::string& root);
const std::string& GetAssetsRoot();

// A file opened through a logical path. Copies share the open FILE through a
// counted handle; the last one closes it.
class TFile {
public:
    TFile() = default;
    ~TFile();
    TFile(const TFile&) = default;
    TFile& operator=(const TFile&) = default;

    bool Open(const std::string& logicalPath, bool write);
    bool OpenFile(const std::string& logicalPath, bool write);
    bool IsOpen() const { return mFile != nullptr; }
    // Whole size of the file at the stored path, or -1 when no file is held.
    long GetSize() const;
    // -1 with no file; 1 when the whole block was read, 0 when the file ended first.
    int Read(void* buffer, size_t size);
    void Close();

    FILE* Handle() const { return mFile; }
    const std::string& Path() const { return mPath; }
    bool IsWrite() const { return mWrite != 0; }

private:
    FILE* mFile = nullptr;
    RefHandle<int> mOpenCount;
    std::string mPath;
    int mWrite = 0;
};
