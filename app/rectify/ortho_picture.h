#pragma once

// The orthophoto as the program holds it from its computation to its file: one picture of W × H pixels of 3
// bytes (blue, green, red), held by the program and lent to the image library when it is there, so that
// the library writes it as it stands (JPEG, BMP, TIFF, PNG), else written by the toolkit (JPEG, BMP and
// PNG). Its preview is a scaled copy: no second full picture is ever made.

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

#include "rectify/orthophoto_resample.h"

struct FIBITMAP;
class FichierSur;

class OrthoPicture {
public:
    OrthoPicture() = default;
    // A W × H picture, its pixels not set (not even zeroed: it is had at once whatever its size); null when
    // W or H is not positive or it cannot be held.
    OrthoPicture(int W, int H);
    ~OrthoPicture();
    OrthoPicture(OrthoPicture&& other) noexcept;
    OrthoPicture& operator=(OrthoPicture&& other) noexcept;
    OrthoPicture(const OrthoPicture&) = delete;
    OrthoPicture& operator=(const OrthoPicture&) = delete;

    bool IsNull() const { return top_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where the resampling writes: the top row, the step to the row below, 3 bytes a pixel.
    OrthoTarget Target() { return {top_, step_, 3}; }
    // The pixel in column c, row r from the top (no range check).
    QRgb Pixel(int c, int r) const;
    // Whether the library holds the pixels (it then writes TIFF too).
    bool HeldByLibrary() const { return bitmap_ != nullptr; }

    // A copy at most `maxPixels` pixels large, the picture's proportions kept, each pixel the nearest of
    // the picture's (the picture itself, copied, when it is that small).
    QImage Scaled(int64_t maxPixels) const;
    // A whole copy as a picture of the toolkit, for what reads it so (tests compare pixels).
    QImage Copy() const;

    // The formats the picture is written in, chosen by the file name's extension (upper case): "JPG"/"JPEG",
    // "BMP", "TIF"/"TIFF", "PNG"; Unknown for any other.
    enum class Format { Unknown, Jpeg, Bmp, Tiff, Png };
    static Format FormatOf(const QString& fileName);
    // Writes the picture in the format of the file name's extension, through a temporary file in the
    // target's folder renamed over it when complete: a failed write leaves no part of a picture and keeps
    // the file that was there. JPEG, BMP and TIFF with the writers' own defaults, PNG with the quickest
    // compression (a large picture is written in seconds rather than in tens of seconds, for a file a few
    // percent larger). While the library writes, `pendant` (when given) is asked about every 50 ms whether
    // to go on, for the caller to keep its windows painted and to hear its user: false stops the write,
    // which then leaves no file. Every write, seek, sync and close is checked, whatever the writer of the
    // format makes of a failure. False for an unknown extension, a format the writer lacks (TIFF without
    // the library), a target refused (not a regular file, not the user's to write), a failed or a stopped
    // write; why (when given) then gets the reason in French, for the user.
    bool Save(const QString& fileName, const std::function<bool()>& pendant = {}, QString* why = nullptr) const;
    // The same into `file` (not yet opened; its target's extension gives the format), left written but not
    // committed, for a caller that puts it in place with other files: false, with the file dropped and the
    // reason in why, when it cannot be written.
    bool Write(FichierSur& file, const std::function<bool()>& pendant = {}, QString* why = nullptr) const;
    // The reason given for a name whose extension is none of the formats' (French).
    static QString UnknownExtensionReason(const QString& fileName);

private:
    void Release();

    FIBITMAP* bitmap_ = nullptr;  // the library's bitmap over image_'s memory, bottom row first
    QImage image_;                // the pixels (its rows bottom first when the library has a bitmap over them)
    uint8_t* top_ = nullptr;
    int64_t step_ = 0;
    int width_ = 0;
    int height_ = 0;
};
