/*
 * Checks TLogger, a singleton that writes each line to "log.txt" in the user data folder and to a
 * sink, which LogCapture records. The fixture destroys any logger before and after each test and
 * points the user folder at a temporary folder, so each test starts with a newly emptied file. Log
 * takes a printf-style format and ends each line with one line feed.
 */
#include "engine/core/Logger.h"
#include "engine/core/AppInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test gets a fresh logger whose "log.txt" lies in a folder of its own.
class LoggerTest : public testing::Test {
protected:
    LoggerTest() {
        TLogger::Destroy();
        TAppInfo::SetUserDataFolderOverride(mDir.Path());
    }
    ~LoggerTest() override {
        TLogger::Destroy();
        TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder());
    }

    std::string LogText() const { return korvtest::ReadFile(mDir.Path() + "/log.txt"); }

    korvtest::TempDir mDir;
};

TEST_F(LoggerTest, LinesArriveWholeWithOneLineFeedEach) {
    korvtest::LogCapture capture;
    const std::string longText(20000, 'L');
    TLogger::Instance()->Log("int start");
    TLogger::Instance()->Log("value %d of %s", 42, "answers");
    // The text goes in as a "%s" argument, so its "%" signs are not read as directives.
    TLogger::Instance()->Log("%s", "100% sure, %s %d %n stay as they are");
    LogLine("long %s end", longText.c_str());
    // A NUL from "%c" ends the line, leaving "zero " with nothing after it.
    TLogger::Instance()->Log("zero %c cut", '\0');

    const std::string expected = "int start\n"
                                 "value 42 of answers\n"
                                 "100% sure, %s %d %n stay as they are\n"
                                 "long " +
                                 longText +
                                 " end\n"
                                 "zero \n";
    EXPECT_EQ(LogText(), expected);
    EXPECT_EQ(LogText().find('\0'), std::string::npos);
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "100% sure, %s %d %n stay as they are");
    // Nothing is cut from the long line: it holds 20000 characters, plus five for "long " and four
    // for " end".
    EXPECT_EQ(lines[3].size(), longText.size() + 9);
}

TEST_F(LoggerTest, NewLoggerEmptiesTheFile) {
    TLogger::Instance()->Log("from the first run");
    EXPECT_EQ(LogText(), "from the first run\n");
    TLogger::Destroy();
    EXPECT_EQ(TLogger::Get(), nullptr);
    // A new logger empties the file left by the one before.
    TLogger::Instance();
    EXPECT_EQ(LogText(), "");
    TLogger::Instance()->Log("second run");
    EXPECT_EQ(LogText(), "second run\n");
}

TEST_F(LoggerTest, EveryLineIsOnDiskBeforeLogReturns) {
    TLogger* logger = TLogger::Instance();
    for (int i = 0; i < 3; ++i) {
        logger->Log("line %d", i);
        // The file is read back after each call, so each line has to be written out before Log
        // returns.
        EXPECT_EQ(SplitLines(LogText()).size(), static_cast<size_t>(i + 1));
    }
}

TEST_F(LoggerTest, WithoutAFileTheSinkStillGetsEveryLine) {
    // This folder does not exist, so the logger opens no file.
    TAppInfo::SetUserDataFolderOverride(mDir.Path() + "/does/not/exist");
    korvtest::LogCapture capture;
    TLogger::Instance()->Log("nowhere to write %d", 1);
    EXPECT_FALSE(TLogger::Instance()->HasFile());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"nowhere to write 1"});
}

TEST_F(LoggerTest, DebugTraceWritesNothing) {
    korvtest::LogCapture capture;
    TLogger::Instance();
    // DebugTrace reaches neither the sink nor the file.
    DebugTrace("Wrong executer %s", "teleport");
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(LogText(), "");
}

TEST_F(LoggerTest, TwoThreadsLoggingAtOnceKeepEveryLineWhole) {
    korvtest::LogCapture capture;
    constexpr int kLines = 1000;
    const std::string padA(300, 'a');
    const std::string padB(300, 'b');
    auto writer = [](char tag, const std::string* pad) {
        for (int i = 0; i < kLines; ++i) {
            TLogger::Instance()->Log("%c %d %s", tag, i, pad->c_str());
        }
    };
    // Both threads log through the one singleton at the same time, and each line holds 300 padding
    // characters after its tag and number.
    std::thread audio(writer, 'B', &padB);
    writer('A', &padA);
    audio.join();

    std::set<std::string> expected;
    for (int i = 0; i < kLines; ++i) {
        expected.insert("A " + std::to_string(i) + " " + padA);
        expected.insert("B " + std::to_string(i) + " " + padB);
    }
    const std::vector<std::string> fileLines = SplitLines(LogText());
    EXPECT_EQ(fileLines.size(), 2u * kLines);
    EXPECT_EQ(std::set<std::string>(fileLines.begin(), fileLines.end()), expected);
    const std::vector<std::string> sinkLines = capture.Lines();
    EXPECT_EQ(std::set<std::string>(sinkLines.begin(), sinkLines.end()), expected);
    // The lines are not only whole: the file and the sink also get them in the same order.
    EXPECT_EQ(sinkLines, fileLines) << "file and sink see the same order";
}

} // namespace
