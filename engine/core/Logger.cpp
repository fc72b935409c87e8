#include "engine/core/Logger.h"

#include <SDL.h>

#include <cstdarg>
#include <utility>

namespace {
TLogger* gLogger = nullptr;
TLogger::Sink gSink;
} // namespace

TLogger::TLogger() = default;
TLogger::~TLogger() = default;

TLogger* TLogger::Instance() {
    if (!gLogger) {
        gLogger = new TLogger();
    }
    return gLogger;
}

TLogger* TLogger::Get() { return gLogger; }

void TLogger::Destroy() {
    delete gLogger;
    gLogger = nullptr;
}

void TLogger::SetSink(Sink sink) { gSink = std::move(sink); }

void TLogger::Log(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(mMutex);
    SDL_Log("%s", buffer);
    if (gSink) {
        gSink(buffer);
    }
}

void DebugTrace(const char*, ...) {}
