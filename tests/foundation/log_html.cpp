/*
 * Compares the HTML that the log writes byte for byte, then checks its threading, its echo to
 * stderr, the global log and the message box sink. Most tests open a log on a path in a fresh
 * folder, write, and read the file back through a helper that cuts off the header and replaces the
 * varying time stamps. The last tests cover the sink that receives message boxes and the number
 * formatting. The global log and the sink are shared by the whole process, so tests that use them
 * close or restore them.
 */
#include "foundation/Log.h"
#include "foundation/MessageBoxSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "<Title>Log File</Title>"
                            "<Html> <Body BgColor = Cornsilk>"
                            "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
const std::string kFooter = "</Font> </P> </Body> </Html>";
const std::string kBlack = "<Font Size = 1 Color = Black Face = Verdana>";

class LogFile : public ::testing::Test {
protected:
    // The check stands here and not in a constructor because ASSERT needs a function returning
    // void; when it fails, GoogleTest skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        path_ = dir_ / "log.htm";
    }

    std::string Read() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // The file with the header checked and cut off, and every time stamp as "@".
    std::string Lines() const
    {
        const std::string all = Read();
        EXPECT_EQ(all.compare(0, kHeader.size(), kHeader), 0) << all;
        const std::string open = "<B><Font Size = 1 Color = DarkGreen Face = Verdana>";
        // Each 'd' accepts one digit and every other character must match itself, so the shape of
        // the stamp is checked but not its value.
        const std::string format = "<dd.dd.dddd - dd:dd:dd> ";  // d: any digit
        const std::string close = "</Font></B>";
        std::string lines;
        // A file shorter than the header has already failed the check above; the minimum keeps the
        // loop from starting past its end.
        for (std::size_t pos = std::min(all.size(), kHeader.size()); pos < all.size();) {
            if (all.compare(pos, open.size(), open) != 0) {
                lines += all[pos++];
                continue;
            }
            pos += open.size();
            for (char f : format) {
                // Past the end of the file a zero stands in, which matches nothing in the format,
                // so a cut-off stamp is reported instead of read out of range.
                const char c = pos < all.size() ? all[pos++] : '\0';
                EXPECT_TRUE(f == 'd' ? c >= '0' && c <= '9' : c == f) << "time stamp at byte " << pos;
            }
            EXPECT_EQ(all.compare(pos, close.size(), close), 0) << "time stamp at byte " << pos;
            pos += close.size();
            lines += '@';
        }
        return lines;
    }

    testsupport::TempFolder dir_{"vantorel-log-"};
    std::string path_;
};

TEST_F(LogFile, ErrorLineAfterTruncatingOpenHoldsExactBytes)
{
    { std::ofstream(path_) << "old run"; }
    Log log;
    log.Open(path_, true);
    log.WriteError("disk full");
    const std::string all = Read();
    // A log line ends in <BR> alone, with no line break added to the file.
    EXPECT_EQ(all.find('\n'), std::string::npos);
    EXPECT_EQ(all.find('\r'), std::string::npos);
    EXPECT_EQ(Lines(), "@<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>" + kBlack +
                           "disk full</Font><BR>");
}

TEST_F(LogFile, EachOperationWritesItsPieces)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*write)(Log&);
        std::string bytes;
    };
    const Case cases[] = {
        {"plain has no time stamp", [](Log& l) { l.WritePlain("p"); }, kBlack + "p</Font><BR>"},
        {"write is black", [](Log& l) { l.Write("w"); }, "@" + kBlack + "w</Font><BR>"},
        {"coloured", [](Log& l) { l.WriteColored("c", "DarkBlue"); },
         "@<Font Size = 1 Color = DarkBlue Face = Verdana>c</Font><BR>"},
        {"colour beyond the usual names", [](Log& l) { l.WriteColored("c", "RED"); },
         "@<Font Size = 1 Color = RED Face = Verdana>c</Font><BR>"},
        {"captioned error", [](Log& l) { l.WriteError("Lua", "e"); },
         "@<B><Font Size = 1 Color = Red Face = Verdana>Lua : </B></Font>" + kBlack + "e</Font><BR>"},
        {"coloured caption", [](Log& l) { l.WriteCaptioned("Cap", "Orange", "t"); },
         "@<Font Size = 1 Color = Orange Face = Verdana>Cap : </Font>" + kBlack + "t</Font><BR>"},
        {"markup in texts and captions is escaped", [](Log& l) { l.WriteError("<i>", "a<b>&c"); },
         "@<B><Font Size = 1 Color = Red Face = Verdana>&lt;i&gt; : </B></Font>" + kBlack +
             "a&lt;b&gt;&amp;c</Font><BR>"},
        {"a colour that is not a plain name is black", [](Log& l) { l.WriteColored("x", "red onload=x"); },
         "@<Font Size = 1 Color = Black Face = Verdana>x</Font><BR>"},
        {"an empty colour is black", [](Log& l) { l.WriteColored("x", ""); },
         "@<Font Size = 1 Color = Black Face = Verdana>x</Font><BR>"},
        {"a colour of 21 letters is black", [](Log& l) { l.WriteColored("x", "abcdefghijklmnopqrstu"); },
         "@<Font Size = 1 Color = Black Face = Verdana>x</Font><BR>"},
        {"line breaks stay LF", [](Log& l) { l.WritePlain("a\nb\r\n"); }, kBlack + "a\nb\r\n</Font><BR>"},
    };
    // Each case truncates the file through a new log. Lines reads while that log is still open, so
    // a write has to reach the file at once, and no footer is expected yet.
    for (const Case& c : cases) {
        Log log;
        log.Open(path_, true);
        c.write(log);
        EXPECT_EQ(Lines(), c.bytes) << c.name;
    }
}

TEST_F(LogFile, LifecycleOfTheFile)
{
    Log log;
    log.Write("before open goes nowhere");
    EXPECT_TRUE(log.GetPath().empty());
    EXPECT_FALSE(fs::exists(path_));

    // Opening without truncation also creates a file that does not exist yet.
    log.Open(path_, false);
    log.WritePlain("1");
    log.Close();
    log.WritePlain("after close goes nowhere");
    // Close adds the footer, and the text written after it is dropped without an error.
    const std::string firstRun = kHeader + kBlack + "1</Font><BR>" + kFooter;
    EXPECT_EQ(Read(), firstRun);

    // Without truncation a second run appends its own header.
    {
        Log second;
        // This log is never closed by hand; its destructor at the end of the block writes the
        // second footer.
        second.Open(path_, false);
        second.WritePlain("2");
    }
    EXPECT_EQ(Read(), firstRun + kHeader + kBlack + "2</Font><BR>" + kFooter);

    // Open does not create the missing folder, and writing to the log that failed to open does
    // nothing.
    Log unwritable;
    unwritable.Open(dir_ / "missing/log.htm", true);
    unwritable.Write("dropped");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(LogFile, ConcurrentLinesNeverInterleave)
{
    Log log;
    log.Open(path_, true);
    // One line is written from several pieces around 3000 equal letters, so a piece from the other
    // thread in between would break the match below.
    const std::string textA(3000, 'a');
    const std::string textB(3000, 'b');
    const int perThread = 200;
    auto writer = [&log](const std::string& text) {
        for (int i = 0; i < perThread; ++i)
            log.WriteError("T", text);
    };
    std::thread a(writer, textA);
    std::thread b(writer, textB);
    a.join();
    b.join();

    const std::string prefix = "@<B><Font Size = 1 Color = Red Face = Verdana>T : </B></Font>" + kBlack;
    const std::string lineA = prefix + textA + "</Font><BR>";
    const std::string lineB = prefix + textB + "</Font><BR>";
    const std::string lines = Lines();
    int countA = 0, countB = 0;
    // Walks the file one whole line at a time. At each position one of the two lines must fit
    // completely, so a mixed line fails at its first byte.
    for (std::size_t pos = 0; pos < lines.size();) {
        if (lines.compare(pos, lineA.size(), lineA) == 0) {
            ++countA;
            pos += lineA.size();
        } else if (lines.compare(pos, lineB.size(), lineB) == 0) {
            ++countB;
            pos += lineB.size();
        } else {
            FAIL() << "broken line at byte " << pos;
        }
    }
    EXPECT_EQ(countA, perThread);
    EXPECT_EQ(countB, perThread);
}

TEST_F(LogFile, HolderLogsOnWhileOtherThreadsWait)
{
    Log log;
    log.Open(path_, true);
    std::atomic<bool> otherStarted{false};
    // Declared outside the block so that it can be joined after the hold is released; joining
    // inside would wait forever for a thread that is itself waiting for the log.
    std::thread other;
    {
        // The holding thread can still write while it keeps the log, so the lock may be taken
        // again by its owner.
        auto hold = log.Hold();
        log.WritePlain("first");
        other = std::thread([&] {
            otherStarted = true;
            log.WritePlain("other");
        });
        while (!otherStarted)
            std::this_thread::yield();
        // The flag only shows that the thread has started; the pause gives it time to reach its
        // write and wait there.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.WritePlain("second");
    }
    other.join();
    EXPECT_EQ(Lines(), kBlack + "first</Font><BR>" + kBlack + "second</Font><BR>" + kBlack + "other</Font><BR>");
}

TEST_F(LogFile, EchoToStderrShowsLinesAsPlainText)
{
    Log log;
    log.SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    // The echo does not need an open file, so this line appears on stderr although no file
    // receives it.
    log.Write("before open");
    log.Open(path_, true);
    log.WriteError("<Cap>", "a&b");
    log.WritePlain("p");
    log.SetEchoToStderr(false);
    log.Write("quiet");
    // The echo carries neither time stamp nor markup, and "<Cap>" and "a&b" appear unescaped.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "before open\n<Cap> : a&b\np\n");
}

TEST_F(LogFile, FreeFunctionsWriteTheGlobalLogAndShowBoxes)
{
    Log::Instance().Open(path_, true);
    // While the recorder lives it collects the boxes, so they can be compared below.
    MessageBoxRecorder boxes;
    LogMessage("m");
    LogError("e");
    LogErrorCaptioned("Cap", "c");
    // ErrorMessage both logs and shows a box, unlike the three calls before it, hence two boxes in
    // all. With one argument the caption becomes "Error!".
    ErrorMessage("File not found", "a.xml");
    ErrorMessage("boom");
    Log::Instance().Close();

    const std::string red = "@<B><Font Size = 1 Color = Red Face = Verdana>";
    EXPECT_EQ(Lines(), "@" + kBlack + "m</Font><BR>" +                                       //
                           red + "ERROR : </B></Font>" + kBlack + "e</Font><BR>" +           //
                           red + "Cap : </B></Font>" + kBlack + "c</Font><BR>" +             //
                           red + "File not found : </B></Font>" + kBlack + "a.xml</Font><BR>" +  //
                           red + "Error! : </B></Font>" + kBlack + "boom</Font><BR>" + kFooter);
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "File not found");
    EXPECT_EQ(shown[0].text, "a.xml");
    EXPECT_EQ(shown[1].caption, "Error!");
    EXPECT_EQ(shown[1].text, "boom");
}

// Writes to the global log during the teardown of static objects.
struct LogsWhenDestroyed {
    ~LogsWhenDestroyed() { LogMessage("late"); }
};

TEST_F(LogFile, GlobalLogGetsItsFooterAtExitAndOutlivesOtherGlobals)
{
    // A fresh process, where the global log is not made yet. It runs this test again
    // from the start, so the parent's path reaches it through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The 0 keeps a value that is already set. The child process runs this line again with a
    // folder of its own, and must still see the parent's path.
    setenv("VANTOREL_TEST_EXIT_LOG", path_.c_str(), 0);
    EXPECT_EXIT(
        {
            static LogsWhenDestroyed before;  // made before the log, so torn down after it
            Log::Instance().Open(std::getenv("VANTOREL_TEST_EXIT_LOG"), true);
            LogMessage("x");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("VANTOREL_TEST_EXIT_LOG");
    // The text "late" is missing here: it is logged after the footer, and must be dropped without
    // crashing the exit, which has to return 0.
    EXPECT_EQ(Lines(), "@" + kBlack + "x</Font><BR>" + kFooter);
}

TEST(MessageBoxSinkTest, RecorderRestoresThePreviousSink)
{
    std::vector<std::string> outer;
    MessageBoxSink before = SetMessageBoxSink([&outer](const std::string& caption, const std::string& text) {
        outer.push_back(caption + "|" + text);
    });
    {
        // The inner recorder takes over the box "a" completely; once it is destroyed, "b" reaches
        // the outer list again.
        MessageBoxRecorder inner;
        ShowMessageBox("a", "1");
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    ShowMessageBox("b", "2");
    EXPECT_EQ(outer, std::vector<std::string>{"b|2"});
    // The outer sink refers to a local vector, so it has to be taken out before the test returns.
    SetMessageBoxSink(before);
    ShowMessageBox("c", "3");  // the default shows nothing
    EXPECT_EQ(outer.size(), 1u);
}

TEST(FormatFloat6Test, SixDecimalsCutToEightCharactersWithSign)
{
    // The text is cut, not rounded: 123.456787 becomes 123.4567, and 1234567.000000 keeps its
    // point as eighth character. A minus sign is not counted, so -2.250000 has nine characters,
    // and negative zero loses its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {123.456789f, "123.4567"}, {0.0f, "0.000000"},  {-0.0f, "0.000000"},  {-2.25f, "-2.250000"},
        {1.5f, "1.500000"},        {-1.5f, "-1.500000"}, {1234567.0f, "1234567."}, {0.0000004f, "0.000000"},
    };
    // With a null argument this only asks for the current locale. The text is copied because a
    // later setlocale call may overwrite it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // German text uses a decimal comma, but the results must keep the point. Where that locale is
    // not installed, the cases run in the current one.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat6(c.value), c.text) << c.value << (comma ? " (comma locale)" : "");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
