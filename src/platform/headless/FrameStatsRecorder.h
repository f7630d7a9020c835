#pragma once
// The soak statistics of a run (`--stats FILE`): a CSV table with one row per 60 s of game time,
// written when the first frame ends whose game time (Time::time) has reached the next whole
// minute, and flushed at once so a run that is stopped early still leaves its rows.
//
//   minute,gameTime,frames,frameMedianMs,frameMaxMs,objects,routines,invokes,contactPairs,residentKiB
//
// minute: 1, 2, ...; gameTime: game seconds at the row; frames: frames in the window; the frame
// cost is the real (wall-clock) time of Engine::Step in milliseconds over the window's frames;
// objects, routines, invokes and contactPairs are live counts at the row (scene objects, running
// routines, scheduled invokes, collider pairs in contact); residentKiB the process's resident
// memory. A minute that passes without a frame (a frame longer than 60 s of game time) gets no
// row of its own.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/app/FrameDriver.h"

namespace sb {

class FrameStatsRecorder : public FrameDriver {
public:
    static constexpr double kWindowSeconds = 60.0;  // game time per row
    static constexpr const char* kHeader =
        "minute,gameTime,frames,frameMedianMs,frameMaxMs,objects,routines,invokes,contactPairs,"
        "residentKiB";

    // Creates the file and writes the header; false when it cannot be created.
    bool Open(const std::filesystem::path& file);
    void AfterFrame(Engine& engine, double stepSeconds) override;
    int rowsWritten() const { return rows_; }

private:
    void WriteRow(Engine& engine);

    std::ofstream out_;
    std::vector<double> window_;  // step costs in seconds since the last row
    int rows_ = 0;
};

}  // namespace sb
