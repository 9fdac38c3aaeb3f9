#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SafeFileWriter;

// The groups of a DXF file: each a line with the group code right-aligned in three characters and a line
// with its value, every line ending with CR LF. The text is gathered in a buffer handed to the file in
// large chunks, so memory stays bounded whatever the drawing's size; without a file everything stays in
// the buffer (for tests and measurements).
class DxfOutput {
public:
    explicit DxfOutput(SafeFileWriter* file, int precision) : file_(file), precision_(precision) {}

    void Text(int code, std::string_view value);
    void Int(int code, int64_t value);
    void Real(int code, double value);

    // Hands what is gathered to the file; false once any write failed.
    bool Flush();
    bool Failed() const { return failed_; }
    int Precision() const { return precision_; }
    // What has not been handed to a file (everything, without one).
    const std::string& Buffered() const { return buffer_; }

private:
    void Code(int code);
    void EndLine() { buffer_ += "\r\n"; }
    void MaybeFlush();

    SafeFileWriter* file_;
    int precision_;
    std::string buffer_;
    bool failed_ = false;
};
