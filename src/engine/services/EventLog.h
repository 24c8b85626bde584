#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/LineJournal.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"

namespace engine {

// The local stand-in of the analytics services and the attribution tracker:
// each event sent becomes one JSON line appended to events.jsonl in the data
// folder, flushed as it is written, so a crash loses nothing already sent. The file
// is opened as the store opens its own (a FIFO, folder or link at the name is refused,
// never waited on or followed), a line torn by a full disk or a kill is ended before
// the next is added, and past MAX_FILE_BYTES the file becomes "events.jsonl.1" (one
// old file kept).
// The "second" service buffers its events until Flush(), as its real SDK does;
// buffered events die with a crash. The console reads back what was written.
class EventLog final : public EventSink {
public:
    static constexpr const char* FILE_NAME = "events.jsonl";
    static constexpr const char* BUFFERED_SERVICE = "second";
    static constexpr const char* ATTRIBUTION_SERVICE = "attribution";
    static constexpr size_t MAX_BUFFERED = LineJournal::MAX_LINES;
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;  // affordable on a phone, with the old file twice that
    static constexpr const char* OLD_SUFFIX = ".1";

    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes under `folder` (memory only when empty); `now` stamps each line.
    EventLog(std::filesystem::path folder, std::function<Instant()> now);

    void Send(const AnalyticsEvent& event) override;
    void Flush() override;

    // Console lines of the events written since the previous call.
    std::vector<std::string> TakeLines() { return journal.Take(); }
    size_t Buffered() const { return buffered.size(); }
    std::filesystem::path FilePath() const { return folder.empty() ? folder : folder / FILE_NAME; }

    // `analytics NAME k=v ...`, `second NAME k=v ...` or `attribution EVENT TOKEN`.
    static std::string ConsoleLine(const AnalyticsEvent& event);
    // One line of events.jsonl, without its newline.
    static std::string JsonLine(const AnalyticsEvent& event, Instant at);
    // UTC, e.g. "2026-03-01T12:00:00.250Z".
    static std::string IsoTime(Instant at);

private:
    void Write(const AnalyticsEvent& event);
    void WriteFile(const std::string& line);
    bool OpenFile();
    void CloseFile();
    void Rotate();

    std::filesystem::path folder;
    std::function<Instant()> now;
    std::deque<AnalyticsEvent> buffered;
    LineJournal journal;
    int fd = -1;
    size_t fileBytes = 0;
    bool torn = false;     // the file's last line has no end yet
    bool failing = false;  // the last write failed; reported once, retried with the next event
    bool overflowReported = false;
};

}  // namespace engine
