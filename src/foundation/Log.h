#pragma once

#include <mutex>
#include <string>

// The one diagnostic log: an HTML file ("log.htm" in the data folder) that a
// browser shows as coloured, time-stamped lines. Every line opens the file,
// appends and closes it again, so it is on disk even if the process dies right
// after. Any thread may log, also from inside another line's writing.
class Log {
public:
    Log() = default;
    ~Log();  // Close()

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The process-wide log the free functions below write to.
    static Log& Instance();

    // Stores the path; with truncate the file is emptied first. Then appends the
    // three header pieces. Called while no other thread logs.
    void Open(const std::string& path, bool truncate);
    // Appends the footer and forgets the path; later lines go nowhere.
    void Close();

    // Texts and captions show as written (markup is escaped); a colour is an HTML
    // colour name of 1 to 20 ASCII letters, anything else is written as Black.
    void WritePlain(const std::string& text);
    void WriteColored(const std::string& text, const std::string& color);
    void Write(const std::string& text);
    void WriteError(const std::string& caption, const std::string& text);
    void WriteError(const std::string& text);
    void WriteCaptioned(const std::string& caption, const std::string& color, const std::string& text);

    std::string GetPath() const;

    // Keeps other threads' lines out while the caller writes several lines that
    // belong together; the holder itself may go on logging.
    std::unique_lock<std::recursive_mutex> Hold();

    // Debugging switch: also echo every line as plain text to stderr (also before
    // Open, when no file is written).
    void SetEchoToStderr(bool on);
    bool IsEchoingToStderr() const;

private:
    class Line;

    mutable std::recursive_mutex mutex_;
    std::string path_;
    bool echo_ = false;
};

// Black, time-stamped line.
void LogMessage(const std::string& text);
// Line captioned "ERROR".
void LogError(const std::string& text);
// Line with the caller's caption in red.
void LogErrorCaptioned(const std::string& caption, const std::string& text);
// Logs the error, then shows it in a message box (see MessageBoxSink.h).
void ErrorMessage(const std::string& caption, const std::string& text);
// The same with the caption "Error!".
void ErrorMessage(const std::string& text);

// "%.6f" text of the value's magnitude cut to 8 characters, with '-' in front of
// negative values (-2.25 gives "-2.250000").
std::string FormatFloat6(float value);
