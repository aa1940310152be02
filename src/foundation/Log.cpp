/*
 * Writes diagnostic lines as HTML to a file and, if asked, as plain text to stderr. Each write
 * method creates a Line, which takes the log's mutex, collects the markup in memory and writes it
 * out when it is destroyed. An empty path means that no file is open, and the append helper then
 * does nothing. The free functions at the end go through the single shared instance.
 */
#include "foundation/Log.h"

#include "foundation/MessageBoxSink.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace {

const char kHeader1[] = "<Title>Log File</Title>";
const char kHeader2[] = "<Html> <Body BgColor = Cornsilk>";
const char kHeader3[] = "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
const char kFooter[] = "</Font> </P> </Body> </Html>";

// Covers element text only; quotes are left alone, so the result is not meant for attribute
// values.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A colour name goes into the markup unquoted, so only plain names are let through.
const std::string& SafeColor(const std::string& color)
{
    // Static because the function returns a reference. The other result refers to the caller's own
    // string, which must outlive the use.
    static const std::string black = "Black";
    if (color.empty() || color.size() > 20)
        return black;
    for (char c : color)
        if (!IsAsciiLetter(c))
            return black;
    return color;
}

void AppendTimeStamp(std::string& out)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct, so no static buffer is shared with other threads that
    // convert times.
    localtime_r(&now, &local);
    char stamp[64];
    std::size_t n = std::strftime(stamp, sizeof stamp, "<%d.%m.%Y - %H:%M:%S> ", &local);
    out += "<B><Font Size = 1 Color = DarkGreen Face = Verdana>";
    out.append(stamp, n);
    out += "</Font></B>";
}

void AppendFontOpen(std::string& out, const std::string& color)
{
    out += "<Font Size = 1 Color = ";
    out += SafeColor(color);
    out += " Face = Verdana>";
}

void AppendColoredText(std::string& out, const std::string& text, const std::string& color)
{
    AppendFontOpen(out, color);
    AppendEscaped(out, text);
    out += "</Font><BR>";
}

void AppendBlackText(std::string& out, const std::string& text) { AppendColoredText(out, text, "Black"); }

void AppendErrorCaption(std::string& out, const std::string& caption)
{
    out += "<B><Font Size = 1 Color = Red Face = Verdana>";
    AppendEscaped(out, caption);
    out += " : </B></Font>";
}

void AppendColoredCaption(std::string& out, const std::string& caption, const std::string& color)
{
    AppendFontOpen(out, color);
    AppendEscaped(out, caption);
    out += " : </Font>";
}

// Appends bytes to the file with a handle of its own; nothing when it cannot open.
void AppendToFile(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return;
    // Append mode creates a missing file and puts the bytes at its end; closing at once hands them
    // to the system before the next line.
    if (std::FILE* file = std::fopen(path.c_str(), "a+")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

// One locked line: built in memory, then appended in one write, so a reader never
// sees half a line and a nested line cannot split it.
class Log::Line {
public:
    // The time is taken after the lock is held, so a line that waited for another thread carries
    // the time at which it got its turn.
    explicit Line(Log& log, bool timeStamped)
        : log_(log), lock_(log.mutex_), wanted_(!log.path_.empty() || log.echo_)
    {
        if (timeStamped && wanted_)
            AppendTimeStamp(bytes_);
    }
    // Runs while lock_ is still held, since members are destroyed after this body. A nested line
    // finished in the meantime is therefore already in the file, ahead of this one.
    ~Line()
    {
        if (!wanted_)
            return;
        AppendToFile(log_.path_, bytes_);
        if (log_.echo_)
            std::cerr << plain_ << '\n';
    }
    // False while the log has neither a file nor the echo: then the line goes
    // nowhere and is not built.
    bool Wanted() const { return wanted_; }
    std::string& Bytes() { return bytes_; }
    // The line as plain text for the stderr echo.
    void Plain(const std::string& caption, const std::string& text)
    {
        if (log_.echo_)
            plain_ = caption.empty() ? text : caption + " : " + text;
    }

private:
    // The declaration order matters: members are initialised in this order, and lock_ must be held
    // before wanted_ reads the path and the echo flag.
    Log& log_;
    std::lock_guard<std::recursive_mutex> lock_;
    const bool wanted_;
    std::string bytes_;
    std::string plain_;
};

// A log that was never opened, or is already closed, has an empty path, so no footer is written.
Log::~Log() { Close(); }

Log& Log::Instance()
{
    // Never destroyed, so that other globals may still log from their destructors:
    // the footer is appended at exit instead, and lines after it go nowhere.
    static Log* const log = [] {
        // Exit handlers and static destructors run in reverse order of registration. A global
        // constructed after the first Instance call is destroyed before this handler, and its
        // lines still reach the file.
        std::atexit([] { Log::Instance().Close(); });
        return new Log;
    }();
    return *log;
}

// A path set earlier is replaced without a footer. Without truncate, the header pieces are added
// after whatever the file already holds. If the file cannot be opened, the path is kept and each
// later line tries again.
void Log::Open(const std::string& path, bool truncate)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    path_ = path;
    if (truncate) {
        if (std::FILE* file = std::fopen(path_.c_str(), "w"))
            std::fclose(file);
    }
    for (const char* piece : {kHeader1, kHeader2, kHeader3})
        AppendToFile(path_, piece);
}

void Log::Close()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The footer needs the path, so it goes out before the path is cleared. A second Close then
    // writes nothing.
    AppendToFile(path_, kFooter);
    path_.clear();
}

void Log::WritePlain(const std::string& text)
{
    Line line(*this, false);
    if (!line.Wanted())
        return;
    AppendBlackText(line.Bytes(), text);
    line.Plain(std::string(), text);
}

void Log::WriteColored(const std::string& text, const std::string& color)
{
    Line line(*this, true);
    if (!line.Wanted())
        return;
    AppendColoredText(line.Bytes(), text, color);
    line.Plain(std::string(), text);
}

void Log::Write(const std::string& text) { WriteColored(text, "Black"); }

void Log::WriteError(const std::string& caption, const std::string& text)
{
    Line line(*this, true);
    if (!line.Wanted())
        return;
    AppendErrorCaption(line.Bytes(), caption);
    // The text goes last because its helper ends the line with a break; the caption helper does
    // not.
    AppendBlackText(line.Bytes(), text);
    line.Plain(caption, text);
}

void Log::WriteError(const std::string& text) { WriteError("ERROR", text); }

void Log::WriteCaptioned(const std::string& caption, const std::string& color, const std::string& text)
{
    Line line(*this, true);
    if (!line.Wanted())
        return;
    AppendColoredCaption(line.Bytes(), caption, color);
    AppendBlackText(line.Bytes(), text);
    line.Plain(caption, text);
}

std::string Log::GetPath() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return path_;
}

// The lock belongs to the returned object, so the caller must keep it in a variable; a discarded
// result unlocks at once. The mutex is recursive, which lets the holder write lines meanwhile.
std::unique_lock<std::recursive_mutex> Log::Hold() { return std::unique_lock<std::recursive_mutex>(mutex_); }

void Log::SetEchoToStderr(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    echo_ = on;
}

bool Log::IsEchoingToStderr() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return echo_;
}

void LogMessage(const std::string& text) { Log::Instance().Write(text); }

void LogError(const std::string& text) { Log::Instance().WriteError(text); }

void LogErrorCaptioned(const std::string& caption, const std::string& text)
{
    Log::Instance().WriteError(caption, text);
}

void ErrorMessage(const std::string& caption, const std::string& text)
{
    // Logged first, so the line has been written before the box appears. The log's own lock is
    // released by then, and other threads can log while the box is up.
    LogErrorCaptioned(caption, text);
    ShowMessageBox(caption, text);
}

void ErrorMessage(const std::string& text) { ErrorMessage("Error!", text); }

std::string FormatFloat6(float value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 6);
    // Cuts without rounding: 1234.5 becomes "1234.500000" and then "1234.500". The sign is added
    // afterwards and does not count towards the 8 characters.
    std::string digits(buffer, std::min<std::size_t>(result.ptr - buffer, 8));
    return value < 0 ? "-" + digits : digits;
}
