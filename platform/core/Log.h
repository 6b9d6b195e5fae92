#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };
const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty without one
};

// Where log entries go. The default sink writes to standard error.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine log.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Replaces the sink (null restores the default); returns the previous one.
    static LogSink* SetSink(LogSink* sink);
    // Entries below this level are dropped (the headless game silences information).
    static void SetMinimumLevel(LogLevel level);
};

// Collects every entry written while it exists (tests assert on log lines with it).
class LogCapture : public LogSink {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;
    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Messages(LogLevel level) const;
    int Count(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view message) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogSink* previous_;
    bool echo_;
};

}  // namespace eng
