/*
 * Keeps one process-wide logger, made on demand, and writes each formatted line to SDL's log, the
 * open log file and an optional test sink. gInstanceMutex guards only the logger pointer, mMutex
 * guards the file and serialises writing, and gSinkMutex guards the sink and is taken inside
 * mMutex. LogLine goes through Instance, so the first line logged anywhere creates the logger.
 */
#include "engine/core/Logger.h"

#include "engine/core/StringUtils.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace {

std::mutex gInstanceMutex;
TLogger* gLogger = nullptr;

std::mutex gSinkMutex;
TLogger::Sink gSink;

} // namespace

TLogger::TLogger() = default;

TLogger::~TLogger() = default;

TLogger* TLogger::Instance() {
    TLogger* made = nullptr;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gLogger) {
            return gLogger;
        }
        made = gLogger = new TLogger();
    }
    // The file is opened after the lock is released, because resolving the path may log, and that
    // nested Instance call must find gLogger already set instead of blocking on the mutex.
    made->OpenFile();
    return made;
}

void TLogger::OpenFile() {
    const std::string path = ResolvePath("user:log.txt");
    std::lock_guard<std::mutex> lock(mMutex);
    mFile.OpenPath(path, true);
}

TLogger* TLogger::Get() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    return gLogger;
}

void TLogger::Destroy() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gLogger;
    gLogger = nullptr;
}

bool TLogger::HasFile() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFile.IsOpen();
}

void TLogger::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void TLogger::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void TLogger::LogV(const char* format, va_list args) {
    // Formatting happens outside the lock; only the output is serialised.
    std::string line = FormatStringV(format, args);
    // A zero byte from "%c" would end the line early on SDL's side; the file
    // and the sink get the same text.
    line.resize(strlen(line.c_str()));
    WriteLine(line);
}

void TLogger::WriteLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(mMutex);
    SDL_Log("%s", line.c_str());
    if (FILE* file = mFile.Handle()) {
        fwrite(line.data(), 1, line.size(), file);
        fputc('\n', file);
        fflush(file);
    }
    // Taken while mMutex is still held, so the sink receives lines in the same order as the file.
    std::lock_guard<std::mutex> sinkLock(gSinkMutex);
    if (gSink) {
        gSink(line);
    }
}

void LogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TLogger::Instance()->LogV(format, args);
    va_end(args);
}

void DebugTrace(const char*, ...) {}
