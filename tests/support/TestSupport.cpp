/*
 * Gives the tests their shared helpers: scratch folders, log capture, file reading and writing,
 * the project and per-user folder paths, and a time limit on calls. TempDir and TestUserFolder
 * each make a fresh folder with mkdtemp. LogCapture points the logger's sink at one vector shared
 * by every capture and guarded by a mutex. FinishesWithin runs a call on its own thread, so a hang
 * can be cut short.
 */
#include "tests/support/TestSupport.h"

#include "engine/core/Logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvtest {

namespace {
// The sink may be called from any thread, so every read or write of gCaptured takes this mutex.
std::mutex gCaptureMutex;
std::vector<std::string> gCaptured;
} // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX within pattern's own buffer, so made points into pattern.
    char* made = mkdtemp(pattern.data());
    mPath = made ? std::string(made) : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
    fs::path full = fs::path(mPath) / relative;
    fs::create_directories(full.parent_path());
    WriteFile(full.string(), content);
    return full.string();
}

LogCapture::LogCapture() {
    // Clearing first keeps lines left by an earlier capture out of this one.
    Clear();
    TLogger::SetSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(gCaptureMutex);
        gCaptured.push_back(line);
    });
}

// Only the sink is removed; the captured lines stay until the next Clear.
LogCapture::~LogCapture() { TLogger::SetSink(nullptr); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    return gCaptured;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& line : Lines()) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptured.clear();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string SourceDir() { return KORV_SOURCE_DIR; }

std::string DemoAssetsRoot() { return SourceDir() + "/assets/"; }

const std::string& TestUserFolder() {
    // Built once, on the first call; later calls get the same path.
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "korvuser-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : pattern;
    }();
    return folder;
}

void FinishesWithin(int seconds, const std::function<void()>& call) {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "still running after " << seconds << " s";
        // _Exit skips buffered output and destructors, so output is flushed by hand. The
        // still-running thread is never joined, since destroying it joinable would call terminate.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    runner.join();
    // get rethrows any exception the call threw, so it reaches the test.
    done.get();
}

} // namespace korvtest
