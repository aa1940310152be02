/*
 * Catches fatal signals, appends the error to a log, writes a dump file and then lets the signal's
 * default action end the process. InstallCrashHandler works out the paths, the clock offset and
 * the stack bounds in advance and keeps them in setup, because a signal handler should neither
 * allocate nor take locks. It must be called on the main thread, whose stack it measures. Each
 * dump's name goes into a marker file, which TakeUnreportedCrashDumps reads and removes at a later
 * start; both must be given the same data folder.
 */
#include "platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Platform {

namespace {

constexpr std::size_t kPathMax = 4096;
constexpr const char kMarkerName[] = "unreported";

// Everything the handler needs, filled before any crash can happen.
struct CrashSetup {
    char logPath[kPathMax] = {};
    char dumpFolder[kPathMax] = {};   // ends with '/'
    char markerPath[kPathMax] = {};
    // The handler uses this in place of localtime_r, which is not async-signal-safe; a clock
    // change during the run is not followed.
    long utcOffsetSeconds = 0;
    // Zero means the bounds are unknown and turns the stack overflow test off.
    std::uintptr_t mainStackLow = 0;  // lowest address of the main thread's stack
    std::uintptr_t guardBytes = 0;
};

CrashSetup setup;
// Set once and never cleared, so a different fatal signal raised inside the handler skips the
// report and goes straight to the default action.
volatile sig_atomic_t inHandler = 0;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A tiny append-only text buffer; no allocation, no locale.
class Text {
public:
    // One byte stays free for the terminator, so the buffer takes 1023 characters and silently
    // drops the rest.
    void Add(const char* s) {
        while (*s && size_ < sizeof(bytes_) - 1) bytes_[size_++] = *s++;
    }
    void AddChar(char c) {
        if (size_ < sizeof(bytes_) - 1) bytes_[size_++] = c;
    }
    // Digits are produced lowest first and then emitted backwards; 7 with two minimum digits gives
    // "07". The do-while makes zero print as "0", and 24 places are enough for the 20 digits of a
    // 64-bit value.
    void AddUnsigned(unsigned long long value, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        for (int i = n; i < minDigits; ++i) AddChar('0');
        while (n) AddChar(digits[--n]);
    }
    void AddSigned(long long value) {
        if (value < 0) {
            AddChar('-');
            // Negating as unsigned also works for the lowest long long, whose positive counterpart
            // does not fit the signed type.
            AddUnsigned(0ULL - static_cast<unsigned long long>(value));
        } else {
            AddUnsigned(static_cast<unsigned long long>(value));
        }
    }
    void AddHex(unsigned long long value, int digits) {
        static const char kHex[] = "0123456789ABCDEF";
        // The width is fixed, one digit for four bits: 0x1F with 4 digits gives "001F", and bits
        // above that width are dropped.
        for (int i = digits - 1; i >= 0; --i) AddChar(kHex[(value >> (i * 4)) & 0xF]);
    }
    // The terminator is not counted in size_, so more text can be added after this call, as
    // WriteDump does with the name.
    const char* CStr() {
        bytes_[size_] = '\0';
        return bytes_;
    }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

private:
    char bytes_[1024];
    std::size_t size_ = 0;
};

// A single write may take only part of the data, so the loop carries on from where it stopped; on
// an error the rest is given up.
void WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, Text& text) { WriteAll(fd, text.CStr(), text.Size()); }

struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second;
};

// Local time from the clock and the offset taken at start-up (days from the
// epoch to a civil date, proleptic Gregorian).
CivilTime LocalNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long long t = static_cast<long long>(now.tv_sec) + setup.utcOffsetSeconds;
    long long days = t / 86400;
    long long secs = t % 86400;
    // Division truncates towards zero, so a time before the epoch needs a step back: t = -1
    // becomes second 86399 of day -1.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    CivilTime c{};
    c.hour = static_cast<unsigned>(secs / 3600);
    c.minute = static_cast<unsigned>(secs / 60 % 60);
    c.second = static_cast<unsigned>(secs % 60);
    // Day zero moves to 1 March of year 0, which puts the leap day at the end of the counted year.
    // Traced for 1970-01-01: days is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which
    // gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    days += 719468;
    // An era is 400 years or 146097 days; the adjustment makes the division round down for
    // negative days.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const long long mp = (5 * doy + 2) / 153;
    c.day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
    return c;
}

struct CrashKind {
    const char* text;
    unsigned long long code;
};

bool IsStackOverflow(const siginfo_t* info) {
    if (info->si_signo != SIGSEGV || setup.mainStackLow == 0) return false;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    // The window reaches guardBytes to either side of the lowest stack address. Adding on the left
    // instead of subtracting on the right avoids an unsigned wrap below zero. Only the main
    // thread's stack is known, so an overflow on another thread is reported as an access
    // violation.
    return address + setup.guardBytes >= setup.mainStackLow &&
           address < setup.mainStackLow + setup.guardBytes;
}

CrashKind KindOf(const siginfo_t* info) {
    // This test must come before the switch, because a stack overflow arrives as a plain SIGSEGV.
    if (IsStackOverflow(info)) return {"Stack overflow!", 3221225725ULL};
    switch (info->si_signo) {
    case SIGSEGV: return {"Access violation!", 3221225477ULL};
    case SIGBUS: return {"In page error!", 3221225478ULL};
    case SIGFPE:
        // Other arithmetic faults leave the switch and are reported as unhandled, with the signal
        // number as their code.
        if (info->si_code == FPE_INTDIV) return {"Divide by zero!", 3221225620ULL};
        break;
    default: break;
    }
    return {"Unhandled exception!", static_cast<unsigned long long>(info->si_signo)};
}

void AddTimeStamp(Text& line, const CivilTime& now) {
    line.Add("<B><Font Size = 1 Color = DarkGreen Face = Verdana><");
    line.AddUnsigned(now.day, 2);
    line.AddChar('.');
    line.AddUnsigned(now.month, 2);
    line.AddChar('.');
    line.AddSigned(now.year);
    line.Add(" - ");
    line.AddUnsigned(now.hour, 2);
    line.AddChar(':');
    line.AddUnsigned(now.minute, 2);
    line.AddChar(':');
    line.AddUnsigned(now.second, 2);
    line.Add("> </Font></B>");
}

void AddPlain(Text& line, const char* text) {
    line.Add("<Font Size = 1 Color = Black Face = Verdana>");
    line.Add(text);
    line.Add("</Font><BR>");
}

void WriteLogLines(const siginfo_t* info, const CrashKind& kind, const CivilTime& now) {
    int fd = open(setup.logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Text line;
    AddTimeStamp(line, now);
    line.Add("<B><Font Size = 1 Color = Red Face = Verdana>FATAL ERROR : </B></Font>");
    AddPlain(line, kind.text);
    AddPlain(line, "Exception information");
    WriteText(fd, line);

    // The value buffer composes the bare text and the line buffer wraps it in markup, so both are
    // cleared and reused separately.
    Text value;
    line.Clear();
    value.Add("Exception adress : ");
    value.AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
    AddPlain(line, value.CStr());
    value.Clear();
    value.Add("Exception flags : ");
    // Codes of signals sent by the process itself can be negative and print as large numbers:
    // SI_TKILL, -6, appears as 4294967290.
    value.AddUnsigned(static_cast<unsigned>(info->si_code));
    AddPlain(line, value.CStr());
    value.Clear();
    value.Add("Exception code : ");
    value.AddUnsigned(kind.code);
    AddPlain(line, value.CStr());
    WriteText(fd, line);
    close(fd);
}

// Reads until the end instead of asking for a size, since files under /proc report a size of zero.
void CopyFile(const char* source, int out) {
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(in, buffer, sizeof(buffer))) > 0) WriteAll(out, buffer, static_cast<std::size_t>(n));
    close(in);
}

void WriteRegisters(int fd, const void* context) {
#if defined(__x86_64__)
    // The names must stay in the index order of gregs, because one index serves both arrays.
    static const char* const kNames[] = {"R8",  "R9",  "R10", "R11", "R12", "R13", "R14",
                                         "R15", "RDI", "RSI", "RBP", "RBX", "RDX", "RAX",
                                         "RCX", "RSP", "RIP", "EFL"};
    const auto* uc = static_cast<const ucontext_t*>(context);
    Text line;
    line.Add("Registers\n");
    WriteText(fd, line);
    for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i) {
        line.Clear();
        line.Add(kNames[i]);
        line.Add(" = ");
        line.AddHex(static_cast<unsigned long long>(uc->uc_mcontext.gregs[i]), 16);
        line.AddChar('\n');
        WriteText(fd, line);
    }
#else
    (void)fd;
    (void)context;
#endif
}

// "v1.0-YYYYMMDD-HHMMSS-pid-tid.dmp" in the dump folder, then the dump itself.
void WriteDump(const siginfo_t* info, const CrashKind& kind, const CivilTime& now, const void* context) {
    // The result is ignored, as the folder usually exists after the first crash. Only the last
    // level is created, so the data folder itself must be there.
    mkdir(setup.dumpFolder, 0700);
    Text name;
    name.Add("v1.0-");
    name.AddUnsigned(static_cast<unsigned long long>(now.year), 4);
    name.AddUnsigned(now.month, 2);
    name.AddUnsigned(now.day, 2);
    name.AddChar('-');
    name.AddUnsigned(now.hour, 2);
    name.AddUnsigned(now.minute, 2);
    name.AddUnsigned(now.second, 2);
    name.AddChar('-');
    name.AddSigned(getpid());
    name.AddChar('-');
    name.AddSigned(static_cast<long long>(syscall(SYS_gettid)));
    name.Add(".dmp");

    // CopyPath keeps the folder below kPathMax, and the name needs 46 characters even with a
    // ten-digit pid and tid, so 64 extra bytes hold it with its terminator. These buffers live on
    // the 64 KB alternate stack when the main thread crashes, so enlarging them uses up that
    // space.
    char path[kPathMax + 64];
    const std::size_t folderLength = std::strlen(setup.dumpFolder);
    std::memcpy(path, setup.dumpFolder, folderLength);
    std::memcpy(path + folderLength, name.CStr(), name.Size() + 1);

    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Text head;
    head.Add("Vantorel crash dump v1.0\nSignal ");
    head.AddUnsigned(static_cast<unsigned>(info->si_signo));
    head.Add("\nKind ");
    head.Add(kind.text);
    head.Add("\nCode ");
    head.AddUnsigned(kind.code);
    head.Add("\nFlags ");
    head.AddUnsigned(static_cast<unsigned>(info->si_code));
    head.Add("\nAddress ");
    head.AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
    head.AddChar('\n');
    WriteText(fd, head);
    // Each section is written out at once, so what came before survives if walking the damaged
    // stack below fails.
    WriteRegisters(fd, context);

    void* frames[64];
    const int count = backtrace(frames, 64);
    head.Clear();
    head.Add("Backtrace\n");
    WriteText(fd, head);
    // Writes straight to the descriptor, whereas backtrace_symbols would call malloc, whose heap
    // may be corrupt or locked at this point.
    backtrace_symbols_fd(frames, count, fd);

    head.Clear();
    head.Add("Memory maps\n");
    WriteText(fd, head);
    CopyFile("/proc/self/maps", fd);
    close(fd);

    // The next start finds the marker and reports the dump.
    int marker = open(setup.markerPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (marker < 0) return;
    // One name per line is what TakeUnreportedCrashDumps splits on, and appending lets several
    // crashes gather before they are read.
    name.AddChar('\n');
    WriteText(marker, name);
    close(marker);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    if (!inHandler) {
        inHandler = 1;
        const CrashKind kind = KindOf(info);
        const CivilTime now = LocalNow();
        WriteLogLines(info, kind, now);
        WriteDump(info, kind, now, context);
    }
    // The signal is blocked while its handler runs, so the raise below stays pending until the
    // handler returns. The default action then ends the process with the original signal, which a
    // parent process sees as the cause of death.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

bool CopyPath(char* out, const std::string& path) {
    // The terminator needs a byte too, so the longest accepted path has 4095 characters.
    if (path.size() >= kPathMax) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

void TakeMainStackBounds() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    std::size_t guard = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
        pthread_attr_getguardsize(&attr, &guard);
        setup.mainStackLow = reinterpret_cast<std::uintptr_t>(low);
        // A fault within a few pages of the stack's end is the stack running out.
        setup.guardBytes = guard + 16 * static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    }
    pthread_attr_destroy(&attr);
}

// Both "data" and "data/" give "data/", while an empty folder gives "/".
std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

void InstallCrashHandler(const std::string& dataFolder, const std::string& logPath) {
    const std::string dumpFolder = WithSlash(dataFolder) + "CRASHDUMP/";
    // A path that is too long ends the installation before any signal is hooked, and the caller is
    // not told.
    if (!CopyPath(setup.logPath, logPath) || !CopyPath(setup.dumpFolder, dumpFolder) ||
        !CopyPath(setup.markerPath, dumpFolder + kMarkerName))
        return;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    setup.utcOffsetSeconds = local.tm_gmtoff;
    TakeMainStackBounds();

    // The first call of backtrace loads its unwinder; that must not happen in the handler.
    void* frames[1];
    backtrace(frames, 1);

    // The handler needs its own stack because an overflow leaves no room on the normal one. It is
    // static since it must outlive this call, and sigaltstack registers it for the calling thread
    // only.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // The signals are hooked last, when setup is complete, so the handler cannot run with
    // half-filled paths.
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

std::vector<std::string> TakeUnreportedCrashDumps(const std::string& dataFolder) {
    const std::string dumpFolder = WithSlash(dataFolder) + "CRASHDUMP/";
    const std::string marker = dumpFolder + kMarkerName;
    std::vector<std::string> dumps;
    std::ifstream in(marker);
    std::string name;
    while (std::getline(in, name))
        if (!name.empty()) dumps.push_back(dumpFolder + name);
    in.close();
    // Removing the marker means a name is handed out once; the dump files stay. With no marker the
    // loop reads nothing and the result is empty.
    std::remove(marker.c_str());
    return dumps;
}

}  // namespace Platform
