#pragma once

// Quaternions as the rotation tool of the rectification: a rotation built from three angles about the
// axes, vectors turned by it, and the exact inverse rotation that turns them back.

class cQuaternion {
public:
    // All four components 0 (not the identity).
    cQuaternion() = default;
    cQuaternion(double W, double X, double Y, double Z) : w(W), x(X), y(Y), z(Z) {}

    // The Hamilton product this·q.
    cQuaternion operator*(const cQuaternion& q) const;

    // The rotation Rx(Alpha)·Ry(Beta)·Rz(Gamma) (radians): about Z by Gamma first, then about Y by Beta,
    // then about X by Alpha. This quaternion is not changed.
    cQuaternion Angles(double Alpha, double Beta, double Gamma) const;
    // The exact inverse of Angles(Alpha, Beta, Gamma): Rz(-Gamma)·Ry(-Beta)·Rx(-Alpha), which turns back
    // what that rotation turned. (Angles(-Alpha, -Beta, -Gamma) is a different rotation.)
    cQuaternion AnglesInverse(double Alpha, double Beta, double Gamma) const;
    // The same two rotations from angles in grades (400 to the turn, converted as angle · π/200).
    cQuaternion AnglesGrades(double AX, double AY, double AZ) const;
    cQuaternion AnglesGradesInverse(double AX, double AY, double AZ) const;

    // The conjugate (w, -x, -y, -z): the inverse rotation of a unit quaternion.
    cQuaternion Conjugue() const;
    // The length √(w² + x² + y² + z²).
    double Norme() const;

    // Turns the vector (x0, y0, z0) by this unit quaternion into (X, Y, Z): the vector part of this·v·this*.
    void Rotation(double x0, double y0, double z0, double& X, double& Y, double& Z) const;
    // Turns the vector back: the rotation by the conjugate, the exact inverse of Rotation.
    void RotationInverse(double x0, double y0, double z0, double& X, double& Y, double& Z) const;

    double w = 0.0, x = 0.0, y = 0.0, z = 0.0;
};
