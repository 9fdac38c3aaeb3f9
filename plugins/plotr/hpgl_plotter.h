#pragma once

// The pen of an HP-GL/2 plotter: turns the commands of a plot into points, lines, polylines, circles and
// labels of a drawing. One plotter unit is 0.025 mm; user units (SC) are mapped into plotter units first.
//
// Pen-down moves make strokes: a stroke of one point is a point, of two a line, of more an open polyline.
// A stroke ends when the pen goes up, the pen changes, or something else is drawn.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vector_sink.h"

class HpglPlotter {
public:
    static constexpr double kMillimetresPerUnit = 0.025;
    static constexpr char kDefaultLabelTerminator = '\x03';

    explicit HpglPlotter(VectorSink& sink);

    // One command: its two upper-case letters and its parameter text.
    void Execute(char first, char second, std::string_view params);
    // A coordinate list met without a command before it: while the pen is down it goes on drawing, as
    // plotters that take such lists do.
    void BareCoordinates(std::string_view params);
    // The text of an LB command, without its terminator.
    void Label(std::string_view text);
    char LabelTerminator() const { return labelTerminator_; }
    void SetLabelTerminator(char c) { labelTerminator_ = c; }
    // Ends the open stroke: called at the end of the file.
    void Finish() { EndStroke(); }

    uint32_t PenColor(int pen) const { return pens_[static_cast<size_t>(pen & 255)]; }

private:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };

    void Reset(bool clearPosition);
    // The coordinate pairs of a parameter text, read as they come (a list may hold millions).
    void PlotPairs(std::string_view params);
    void MoveOrDraw(Point target);
    void DrawTo(Point target);
    void MoveTo(Point target);
    void EndStroke();
    // A point of the pen-down stroke: kept until the third, which begins the polyline; from then on each
    // goes on to it.
    void StrokePoint(VecPoint p);
    void Emit();
    void UseColor(uint32_t rgb);
    void SelectPen(long pen);
    void PenColorCommand(const std::vector<double>& values);
    void PolylineEncoded(std::string_view params);
    void Arc(Point centre, double sweep, double chord);
    void Circle(double radius);
    void Rectangle(Point corner);
    void Scale(const std::vector<double>& values);
    void InputP1P2(const std::vector<double>& values);
    // DI and DR: the direction of (run, rise) with each scaled; none given, or (0, 0), is along +x.
    void LabelDirection(const std::vector<double>& values, double runScale, double riseScale);
    // A coordinate of the plot in plotter units: user units when scaling is on, relative or absolute.
    Point ToPlotter(double x, double y, bool relative) const;
    double ScaleLength(double d) const;
    // A plotter position in drawing units, turned as the plot is on its sheet (RO).
    VecPoint Mm(Point p) const;

    VectorSink& sink_;
    std::vector<double> numbers_;
    std::array<VecPoint, 2> strokeStart_{};  // the first two points of the stroke
    size_t strokePoints_ = 0;                  // points of the stroke so far (0: no stroke)
    std::array<uint32_t, 256> pens_{};
    Point pos_;
    bool penDown_ = false;
    bool relative_ = false;
    bool haveColor_ = false;
    uint32_t color_ = 0;      // the colour of the entities to make
    uint32_t sentColor_ = 0;  // the colour the sink was last told
    bool colorSent_ = false;
    // Scaling: plotter = origin + user * factor, per axis.
    bool scaling_ = false;
    Point p1_;
    Point p2_;
    Point scaleOrigin_;
    Point scaleFactor_;
    Point userMin_;
    std::vector<double> scaleParams_;  // the last SC's, applied again when P1 and P2 move
    int rotation_ = 0;                 // 0, 90, 180 or 270 degrees
    // Labels.
    char labelTerminator_ = kDefaultLabelTerminator;
    double charWidth_ = 0.0;   // plotter units
    double charHeight_ = 0.0;  // plotter units
    double labelAngle_ = 0.0;  // radians, on the plotter's axes (before RO turns them)
    double chordAngle_ = 5.0;  // degrees
};
