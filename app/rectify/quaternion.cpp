/*
 * Builds rotations from three angles and turns vectors with them through quaternion products. The
 * angle methods compose a new quaternion from one half-angle factor per axis and ignore the
 * components of the object they are called on; Rotation and RotationInverse are the ones that use
 * them. Neither normalises, so the object has to be of unit length before it turns a vector.
 */
#include "rectify/quaternion.h"

#include <cmath>

cQuaternion cQuaternion::operator*(const cQuaternion& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x};
}

cQuaternion cQuaternion::Angles(double Alpha, double Beta, double Gamma) const {
    const cQuaternion q1(std::cos(Alpha / 2), std::sin(Alpha / 2), 0, 0);
    const cQuaternion q2(std::cos(Beta / 2), 0, std::sin(Beta / 2), 0);
    const cQuaternion q3(std::cos(Gamma / 2), 0, 0, std::sin(Gamma / 2));
    return q1 * (q2 * q3);
}

cQuaternion cQuaternion::AnglesInverse(double Alpha, double Beta, double Gamma) const {
    const cQuaternion q1(std::cos(Alpha / 2), -std::sin(Alpha / 2), 0, 0);
    const cQuaternion q2(std::cos(Beta / 2), 0, -std::sin(Beta / 2), 0);
    const cQuaternion q3(std::cos(Gamma / 2), 0, 0, -std::sin(Gamma / 2));
    // Each factor is the conjugate of its counterpart in Angles and the order is reversed, which
    // makes the product the conjugate of that result.
    return q3 * (q2 * q1);
}

namespace quaternion_detail {
constexpr double kRadiansPerGrade = 3.14159265358979323846 / 200.0;
}

cQuaternion cQuaternion::AnglesGrades(double AX, double AY, double AZ) const {
    using quaternion_detail::kRadiansPerGrade;
    return Angles(AX * kRadiansPerGrade, AY * kRadiansPerGrade, AZ * kRadiansPerGrade);
}

cQuaternion cQuaternion::AnglesGradesInverse(double AX, double AY, double AZ) const {
    using quaternion_detail::kRadiansPerGrade;
    return AnglesInverse(AX * kRadiansPerGrade, AY * kRadiansPerGrade, AZ * kRadiansPerGrade);
}

cQuaternion cQuaternion::Conjugue() const { return {w, -x, -y, -z}; }

double cQuaternion::Norme() const { return std::sqrt(w * w + x * x + y * y + z * z); }

void cQuaternion::Rotation(double x0, double y0, double z0, double& X, double& Y, double& Z) const {
    // The vector goes in with w = 0. A quaternion of length n would also scale it by n²: length 2
    // makes it four times as long.
    const cQuaternion r = (*this * cQuaternion(0, x0, y0, z0)) * Conjugue();
    X = r.x;
    Y = r.y;
    Z = r.z;
}

void cQuaternion::RotationInverse(double x0, double y0, double z0, double& X, double& Y, double& Z) const {
    Conjugue().Rotation(x0, y0, z0, X, Y, Z);
}
