#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"

#include <cstdio>
#include <string>

// Logical paths: "user:name" lies in the per-user data folder; any other path
// that does not hold "assets/" lies under the assets root. "\" is read as "/"
// so that paths written for Windows still work.
std::string ResolvePath(const std::string& logicalPath);
// True when the logical path names a regular file that can be opened for reading.
bool FileExists(const std::string& logicalPath);

// A name from data that stays inside the assets folder: not empty, not
// absolute (no leading slash or backslash), no "..", no ':' (a drive or a
// "user:" path).
bool IsAssetName(const std::string& name);

// The folder that relative logical paths resolve into; "assets/" by default.
// Tests point it at a fixture folder (the value must end with "assets/").
void SetAssetsRoot(const std::string& root);
const std::string& GetAssetsRoot();

// A file opened through a logical path. Copies share the open FILE through a
// counted handle; the last one to close closes it. Writers use Handle() with
// the C library's writing functions.
class TFile final {
public:
    TFile() = default;
    ~TFile();
    TFile(const TFile& other);
    TFile& operator=(const TFile& other);

    // Closes what is held, then opens "wb" (an existing file is emptied) or
    // "rb"; a folder never opens. A successful open starts a new open count of 1.
    bool Open(const std::string& logicalPath, bool write);
    bool OpenFile(const std::string& logicalPath, bool write);
    // The same for a path that is already a file-system path.
    bool OpenPath(const std::string& fileSystemPath, bool write);
    bool IsOpen() const { return mFile != nullptr; }
    // Whole size of the held file, whatever the read position; -1 when no file is held.
    long GetSize() const;
    // -1 with no file; 1 when the whole block was read, 0 when the file ended first.
    int Read(void* buffer, size_t size);
    // Gives up this object's share; the last share closes the FILE.
    void Close();

    FILE* Handle() const { return mFile; }
    const std::string& Path() const { return mPath; }
    bool IsWrite() const { return mWrite != 0; }
    // How many TFile objects share the held FILE (0 when none is held).
    int OpenCount() const { return mOpenCount.UseCount(); }

private:
    FILE* mFile = nullptr;
    RefHandle<int> mOpenCount;
    std::string mPath;
    int mWrite = 0;
};
