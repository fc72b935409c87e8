#pragma once

#include "engine/core/File.h"

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>

// The program's log: every line goes to SDL's log output and to "user:log.txt",
// which is emptied when the logger is made and flushed after every line. Safe
// to call from the audio thread: one mutex serialises formatting and writing.
class TLogger final {
public:
    using Sink = std::function<void(const std::string& line)>;

    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Makes the logger on first use.
    static TLogger* Instance();
    // The logger if it exists, else null.
    static TLogger* Get();
    // Closes the file and deletes the logger (last step of shutdown).
    static void Destroy();

    // printf-style; the formatted text is the whole line, of any length.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Tests capture lines here; an empty sink removes it. Called under the lock.
    static void SetSink(Sink sink);

    // Whether "log.txt" could be opened.
    bool HasFile() const;

private:
    TLogger();
    // Opens (and so empties) "user:log.txt"; without it the log goes to SDL only.
    // Runs after the logger is published, so a line logged while the path is
    // worked out finds the logger instead of making a second one.
    void OpenFile();
    void WriteLine(const std::string& line);

    mutable std::mutex mMutex;
    TFile mFile;
};

// Shorthand for TLogger::Instance()->Log(...).
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The silent debug sink: takes the same arguments as TLogger::Log and writes nothing.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
