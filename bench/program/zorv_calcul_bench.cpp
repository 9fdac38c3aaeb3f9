// One full rectification calculation per calibration mode, the orientation search included: a photo of a
// rectangle on a plane turned by (18, -12) grades, seen by a camera 2500 pixels behind the photo.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "api/vizenta.h"
#include "bench_engine.h"
#include "cadlink/vizenta_load.h"
#include "rectify/frame_elements.h"
#include "rectify/orthophoto.h"
#include "rectify/quaternion.h"
#include "rectify/zorv.h"

namespace zorv_calcul_bench {

using zorvix_bench::StartEngine;

// The photo point of plane point (u, v): the plane turned by Rx(18 g)·Ry(−12 g), the camera at z = −2500.
void Photo(double u, double v, double& x, double& y) {
    // Grades count 400 to the circle, so 18 and -12 are 16.2 and -10.8 degrees.
    const cQuaternion q = cQuaternion().AnglesGrades(18, -12, 0);
    double X, Y, Z;
    q.Rotation(u, v, 0, X, Y, Z);
    // The ray from the camera at (0, 0, -2500) to the turned point crosses the photo plane z = 0
    // at this fraction: Z = 0 gives 1 and leaves the point in place, Z = 2500 gives 0.5. Z must
    // stay above -2500, which holds here because the points used lie within about 861 of the
    // origin.
    const double t = 2500 / (Z + 2500);
    x = t * X;
    y = t * Y;
}

void Put(cPline& pl, int i, double u, double v) {
    double x, y;
    Photo(u, v, x, y);
    pl.SetX(i, x);
    pl.SetY(i, y);
}

// The line's two ends are each written twice, into vertices 0 and 1 and then 2 and 3, so all four
// vertices are set.
void PutLine(cPline& pl, double u1, double v1, double u2, double v2) {
    Put(pl, 0, u1, v1);
    Put(pl, 1, u1, v1);
    Put(pl, 2, u2, v2);
    Put(pl, 3, u2, v2);
}

void BM_Calcul(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("the engine library did not start");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    cFrameCalage S(kFrameSource), D(kFrameRectified);
    S.hDrw = vzCreateDrawing();
    D.hDrw = vzCreateDrawing();
    S.InitCadre(4000, 3000, 255, 0xFF0000, 3, 3);
    D.InitCadre(4000, 3000, 255, 0xFF0000, 3, 3);
    {
        // The document keeps plain pointers to both frames, so this block ends its life before
        // their drawings are deleted below.
        cZorv doc;
        doc.CadS = &S;
        doc.CadD = &D;
        doc.Coef = 50;
        // Matches the camera distance used by Photo.
        doc.Dcc = -2500;
        doc.Mode = mode;
        const double rect[4][2] = {{-600, -400}, {-600, 500}, {700, 500}, {700, -400}};
        for (int i = 0; i < 4; ++i) {
            Put(S.Cadre, i, rect[i][0], rect[i][1]);
            // One rectified unit is 100 plane units, so the 1300 by 900 rectangle becomes 13 by 9.
            doc.P4P[i].x = rect[i][0] / 100;
            doc.P4P[i].y = rect[i][1] / 100;
        }
        // Each segment lies along one side of the rectangle: the first two at constant u, the last
        // two at constant v.
        PutLine(S.Pl[0], -600, -100, -600, 300);
        PutLine(S.Pl[1], 700, -300, 700, 200);
        PutLine(S.Pl[2], -200, -400, 500, -400);
        PutLine(S.Pl[3], -400, 500, 100, 500);
        Put(S.PlDistR[0], 0, -600, -400);
        Put(S.PlDistR[0], 1, 700, -400);
        Put(S.PlDistR[1], 0, -600, -400);
        Put(S.PlDistR[1], 1, -600, 500);
        Put(S.PlDistR[2], 0, -300, 200);
        Put(S.PlDistR[2], 1, 600, -300);
        if (mode == kModeDistancesMultiples) {
            doc.DistR[0] = 13;
            doc.DistR[1] = 9;
            // The third distance runs from (-300, 200) to (600, -300): the root of 900² + 500² is
            // 1029.56, or 10.2956 at the same scale.
            doc.DistR[2] = 10.2956;
        } else {
            doc.DistOk = true;
            doc.Dist = 13;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(doc.Calcul());
        // Tested once after the loop, outside the timed passes.
        if (!doc.CalculOk)
            state.SkipWithError("the calculation gave no solution");
    }
    vzDeleteDrawing(S.hDrw);
    vzDeleteDrawing(D.hDrw);
}
BENCHMARK(BM_Calcul)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The orthophoto of a 50-megapixel rectified picture taken from a 24-megapixel photo.
void BM_Orthophoto50MP(benchmark::State& state) {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    photo.fill(Qt::darkGray);
    gHomographie h;
    h.Source(-2810.5, -1920.25, 2950.75, -1702.5, 2604.0, 1833.5, -2470.25, 1990.0);
    h.Dest(0, 0, 0, 15, 24.5, 15, 24.5, 0);
    // The corners above go from photo to rectified frame, while Orthophoto looks up the photo from
    // rectified positions.
    h.Inverse();
    h.InitCoef(0);
    for (auto _ : state) {
        // The pixel size makes 8660 columns span exactly 24.5 units; 5300 rows then span about
        // 14.994 of the 15.
        const QImage out = Orthophoto(photo, h, 0, 15, 24.5 / 8660, 8660, 5300);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_Orthophoto50MP)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace zorv_calcul_bench
