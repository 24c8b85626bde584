#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// Lines a recorder kept for the console, read back once each. Bounded, so a run
// that never asks (a desktop session) does not grow without end: the oldest go first.
class LineJournal {
public:
    static constexpr size_t MAX_LINES = 100000;

    void Add(std::string line) {
        if (lines.size() >= MAX_LINES) lines.pop_front();
        lines.push_back(std::move(line));
    }
    // The lines added since the previous call, oldest first.
    std::vector<std::string> Take() {
        std::vector<std::string> out(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        lines.clear();
        return out;
    }
    size_t Size() const { return lines.size(); }

private:
    std::deque<std::string> lines;
};

}  // namespace engine
