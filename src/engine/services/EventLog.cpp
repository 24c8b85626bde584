#include "engine/services/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
// A console line is one line: a line break inside a value would split it.
std::string Flat(const std::string& text) {
    std::string out = text;
    // Each break becomes one space, so "a\r\nb" comes out with two spaces and the length stays the
    // same.
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}
}  // namespace

EventLog::EventLog(std::filesystem::path folder, std::function<Instant()> now)
    : folder(std::move(folder)), now(std::move(now)) {}

void EventLog::Send(const AnalyticsEvent& event) {
    // A buffered event gets its time in Write(), so its line carries the moment of the flush, not
    // of this call.
    if (event.service != BUFFERED_SERVICE) return Write(event);
    if (buffered.size() >= MAX_BUFFERED) {
        if (!overflowReported) Log::Warning("second analytics: buffer full, oldest events dropped");
        overflowReported = true;
        buffered.pop_front();
    }
    buffered.push_back(event);
}

void EventLog::Flush() {
    while (!buffered.empty()) {
        AnalyticsEvent event = std::move(buffered.front());
        buffered.pop_front();
        Write(event);
    }
}

void EventLog::Write(const AnalyticsEvent& event) {
    // The journal gets its line whether or not the file write worked.
    WriteFile(JsonLine(event, now ? now() : Instant{}));
    journal.Add(ConsoleLine(event));
}

// Does not flush: events still buffered go with the object, so Flush() has to come first.
EventLog::~EventLog() { CloseFile(); }

void EventLog::CloseFile() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool EventLog::OpenFile() {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = FilePath();
    // O_NONBLOCK: a FIFO planted under the name must not hang the game. O_NOFOLLOW: a link
    // there must not carry the events (or a new file) out of the data folder.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int err = errno;
        if (!failing)
            Log::Error("events: cannot open " + path.string() + ": " + std::strerror(err) +
                       "; events are kept in memory only");
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (!failing) Log::Error("events: " + path.string() + " is not a regular file; events are kept in memory only");
        CloseFile();
        return false;
    }
    fileBytes = static_cast<size_t>(info.st_size);
    torn = false;
    if (fileBytes > 0) {
        char last = '\n';
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (reader >= 0) {
            torn = ::pread(reader, &last, 1, static_cast<off_t>(fileBytes - 1)) == 1 && last != '\n';
            ::close(reader);
        }
    }
    return true;
}

void EventLog::Rotate() {
    CloseFile();
    std::filesystem::path old = FilePath();
    old += OLD_SUFFIX;
    if (::rename(FilePath().c_str(), old.c_str()) != 0)
        Log::Warning("events: cannot rotate " + FilePath().string() + ": " + std::strerror(errno));
}

void EventLog::WriteFile(const std::string& line) {
    if (folder.empty()) return;
    if (fd < 0 && !OpenFile()) {
        failing = true;
        return;
    }
    if (fileBytes > 0 && fileBytes + line.size() + 2 > MAX_FILE_BYTES) {
        Rotate();
        if (!OpenFile()) {
            failing = true;
            return;
        }
    }
    // A torn last line is ended first, so it cannot swallow this event.
    const std::string text = (torn ? "\n" : "") + line + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t done = ::write(fd, rest.data(), rest.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        fileBytes += static_cast<size_t>(done);
        rest.remove_prefix(static_cast<size_t>(done));
    }
    if (rest.empty()) {
        torn = false;
        if (failing) Log::Info("events: writing " + FilePath().string() + " works again");
        failing = false;
        return;
    }
    const int err = errno;
    if (!failing)
        Log::Error("events: cannot write " + FilePath().string() + ": " + std::strerror(err) +
                   "; retrying with the next event");
    failing = true;
    CloseFile();  // reopened (and its torn end mended) with the next event
}

std::string EventLog::ConsoleLine(const AnalyticsEvent& event) {
    std::string line = event.service + " " + event.name;
    if (event.service == ATTRIBUTION_SERVICE) {
        // The tracker takes only a token: print it bare.
        for (const auto& p : event.parameters) line += " " + p.second;
        return Flat(line);
    }
    for (const auto& [key, value] : event.parameters) line += " " + key + "=" + value;
    return Flat(line);
}

std::string EventLog::JsonLine(const AnalyticsEvent& event, Instant at) {
    // Made an object explicitly, so an event without parameters prints {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters) params[key] = value;
    nlohmann::ordered_json line;
    line["time"] = IsoTime(at);
    line["service"] = event.service;
    line["name"] = event.name;
    line["params"] = std::move(params);
    // Text from outside may be broken UTF-8; it is replaced, never thrown at.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string EventLog::IsoTime(Instant at) {
    using namespace std::chrono;
    // Rounds down, not toward zero, so the time of day is never negative: 1 ms before 1970 gives
    // 1969-12-31T23:59:59.999Z.
    auto day = floor<days>(at);
    year_month_day date{day};
    hh_mm_ss<milliseconds> clock{at - day};
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace engine
