#include "engine/services/EventLog.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
// A console line is one line: a line break inside a value would split it.
std::string Flat(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}
}  // namespace

EventLog::EventLog(std::filesystem::path folder, std::function<Instant()> now)
    : folder(std::move(folder)), now(std::move(now)) {}

void EventLog::Send(const AnalyticsEvent& event) {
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
    WriteFile(JsonLine(event, now ? now() : Instant{}));
    journal.Add(ConsoleLine(event));
}

void EventLog::WriteFile(const std::string& line) {
    if (folder.empty() || fileFailed) return;
    if (!file.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        file.open(FilePath(), std::ios::binary | std::ios::app);
        if (!file) {
            fileFailed = true;
            return Log::Error("events: cannot open " + FilePath().string() + "; events are kept in memory only");
        }
    }
    file << line << '\n';
    file.flush();
    if (!file) {
        fileFailed = true;
        Log::Error("events: cannot write " + FilePath().string() + "; later events are kept in memory only");
    }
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
