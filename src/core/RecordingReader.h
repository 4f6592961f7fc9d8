#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileFailure.h"

#include "Recording.h"

namespace melvort {

// One command line of a recording. Text points into the reader's buffer and stays valid
// until the next call of the reader.
struct TRecordedCommand {
    int64_t Micros = 0;
    int Port = 0;
    std::string_view Text;
};

// Reads a recording (core/Recording.h) line by line from the disk, never the whole file:
// a block of 256 KiB at a time. Damaged lines are skipped and counted; a last line without
// its line feed (a file cut off while written) ends the recording. Since the times never
// decrease, a jump searches the file's offsets by halving, a few small reads even in a file
// of several gigabytes.
class TRecordingReader {
  public:
    TRecordingReader();
    ~TRecordingReader();
    TRecordingReader(const TRecordingReader&) = delete;
    TRecordingReader& operator=(const TRecordingReader&) = delete;

    // False with Failure() (NotARecording) when the file cannot be read or is no recording.
    bool Open(const std::string& path);
    void Close();
    const TFileFailure& Failure() const { return failure_; }

    // The header's lines, "# " taken off ("Projekt: Prüfstand").
    const std::vector<std::string>& HeaderLines() const { return header_; }
    // The time of the last whole command line.
    int64_t Duration() const { return duration_; }

    // The next command; false at the end.
    bool Next(TRecordedCommand& command);
    // Goes to the first command at or after `micros`.
    void Seek(int64_t micros);
    void Rewind() {
        Reposition(dataStart_);
        lastMicros_ = 0;
    }

    // Damaged lines skipped so far (a line that is no command, a time that goes back).
    uint64_t Damaged() const { return damaged_; }
    // Drop lines met so far: commands the recording had to leave out.
    uint64_t DroppedNoted() const { return droppedNoted_; }

  private:
    enum class TLine { Command, Skip, Damaged };
    // The next whole line from the current place, without its line feed; false at the end.
    bool ReadLine(std::string_view& line, uint64_t& offset);
    bool Fill();
    void Reposition(uint64_t offset);
    TLine Parse(std::string_view line, TRecordedCommand& command) const;
    // The time of the first command line starting at or after `offset`, or -1.
    int64_t TimeAfter(uint64_t offset);
    size_t ReadAt(uint64_t offset, char* into, size_t size) const;

    int fd_ = -1;
    TFileFailure failure_;
    std::vector<std::string> header_;
    uint64_t dataStart_ = 0;
    uint64_t end_ = 0;  // just after the last line feed
    int64_t duration_ = 0;
    std::unique_ptr<char[]> buffer_;
    uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
    size_t bufferPos_ = 0;
    size_t bufferLength_ = 0;
    int64_t lastMicros_ = 0;
    uint64_t damaged_ = 0;
    uint64_t droppedNoted_ = 0;
};

}  // namespace melvort
