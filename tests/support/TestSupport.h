#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvtest {

// A fresh folder under the system's temporary folder, removed with its content
// when the object goes.
class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Writes a file (folders made as needed) below this folder; returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::string mPath;
};

// Collects every log line while it lives.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    void Clear();
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// The project's source folder and its demo assets folder ("…/assets/").
std::string SourceDir();
std::string DemoAssetsRoot();

// The per-user folder every test process uses (a temporary folder, never the home folder).
const std::string& TestUserFolder();

// Runs the call on a thread of its own and waits for it at most the given
// seconds. A call still running then is a hang that would never end: the test
// fails and the program ends at once, without waiting for it.
void FinishesWithin(int seconds, const std::function<void()>& call);

} // namespace korvtest
