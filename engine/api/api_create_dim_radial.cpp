// Creators of diametric and radial dimensions.
//
// The dimension is made quietly from its centre, radius point and text point and announced; the text
// override, when one is given, is then set with events and undo as they stand, and the dimension is updated
// and recorded once when an undo group is open. Coordinates that are not finite numbers give null and add
// nothing.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/annotation/dim_radial.h"

namespace {

HANDLE FinishDimRadial(VzDbBlock* block, VzDbDimRadial* dim, const char16_t* text) {
    if (!dim || !EntityStillLive(dim))
        return nullptr;
    const std::u16string_view override = HostText(text);
    if (!override.empty()) {
        dim->SetTextOverride(override);
        if (!EntityStillLive(dim))
            return nullptr;
    }
    return FinishCreation(block, dim, true, true);
}

HANDLE AddRadial(HANDLE hBlock, bool diametric, const CGePoint& center, const CGePoint& radiusPoint,
                 const CGePoint& textPoint, const char16_t* text) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbDimRadial* dim = nullptr;
        if (diametric)
            dim = block->AddDimDia(center, radiusPoint, textPoint, u"");
        else
            dim = block->AddDimRad(center, radiusPoint, textPoint, u"");
        return FinishDimRadial(block, dim, text);
    });
}

// The point at distance m from the centre along the angle.
CGePoint Polar(double cx, double cy, double m, double angle) {
    return CGePoint{cx + m * std::cos(angle), cy + m * std::sin(angle)};
}

}  // namespace

VZ_API HANDLE vzBlockAddDimRad(HANDLE hBlock, double CenterX, double CenterY, double X, double Y, double TextX,
                               double TextY, const char16_t* szText) {
    return AddRadial(hBlock, false, {CenterX, CenterY}, {X, Y}, {TextX, TextY}, szText);
}

VZ_API HANDLE vzBlockAddDimRad2(HANDLE hBlock, double CenterX, double CenterY, double Radius, double Angle,
                                double TextDist, const char16_t* szText) {
    // The text stands on the radius's side whatever the sign of its distance.
    return AddRadial(hBlock, false, {CenterX, CenterY}, Polar(CenterX, CenterY, Radius, Angle),
                     Polar(CenterX, CenterY, std::fabs(TextDist), Angle), szText);
}

VZ_API HANDLE vzBlockAddDimDia(HANDLE hBlock, double CenterX, double CenterY, double X, double Y, double TextX,
                               double TextY, const char16_t* szText) {
    return AddRadial(hBlock, true, {CenterX, CenterY}, {X, Y}, {TextX, TextY}, szText);
}

VZ_API HANDLE vzBlockAddDimDia2(HANDLE hBlock, double CenterX, double CenterY, double Radius, double Angle,
                                double TextDist, const char16_t* szText) {
    // A negative text distance puts the text on the far side of the centre.
    return AddRadial(hBlock, true, {CenterX, CenterY}, Polar(CenterX, CenterY, Radius, Angle),
                     Polar(CenterX, CenterY, TextDist, Angle), szText);
}
