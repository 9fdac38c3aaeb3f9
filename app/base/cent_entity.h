#pragma once

// Entity wrappers: small value objects that hold the engine handle of one entity and reach it only through
// the engine's exports. A wrapper owns nothing; any number of wrappers may hold the same handle and every
// copy acts on the same engine entity. Nothing here checks a handle first: each call passes on what the
// engine answers (0, 0.0, false, null) for a null, stale or wrong handle.
//
// The extended text methods of cEnt (GetXStr, SetFlag, ...) are defined with the extended data parser in
// cent_xdata.cpp.

#include <QString>

#include <memory>

#include "api/vizenta_types.h"

class QPainter;

// A point transform: (x, y, z) in, the transformed point out through the three pointers; nonzero when it
// produced a point. The wrappers pass option 0.
using TTransformFunc = int (*)(double x, double y, double z, double* outX, double* outY, double* outZ,
                               int option);

class cEnt {
public:
    cEnt() = default;
    explicit cEnt(HANDLE h) : hEnt(h) {}
    cEnt(const cEnt&) = default;
    cEnt& operator=(const cEnt&) = default;
    virtual ~cEnt() = default;

    HANDLE hEnt = nullptr;
    int Temp = 0;  // carried for the caller; no operation reads or sets it

    // ---- operations the entity kinds override ----
    virtual double GetSurface();
    virtual double GetLongueur();
    virtual HANDLE GetTStyle();
    virtual HANDLE GetDimStyle();
    virtual HANDLE GetBloc();
    virtual BOOL Erase(BOOL erase);
    // Converts the entity into a polyline in its own block and erases it (undoably); the polyline's handle,
    // this entity's own handle for the kinds that need no conversion, null when the conversion failed
    // (the entity is then left as it was).
    virtual HANDLE TransPoly();
    // Draws the outline into painter in pixels of view; the base draws nothing.
    virtual void Draw(HANDLE view, QPainter* painter, int colour, int penWidth);
    virtual int Transforme(void* transform);

    // ---- common properties ----
    int GetType();
    int GetKey();
    void SetKey(int key);
    HANDLE GetLayer();
    void SetLayer(HANDLE layer);
    HANDLE GetBlock();  // the owner block
    BOOL GetVisible();
    BOOL GetHidden();
    void SetHidden(int hidden);
    BOOL GetDeleted();
    double GetZ();
    void SetZ(double z);
    void SetColorRGB(int colour);
    void SetColorT(int colour);
    void SetFilled(BOOL filled);
    void SetFColor(int colour);
    void SetFColorT(int colour);
    void SetFAlpha(int alpha);

    BOOL Update();
    BOOL CopyBase(HANDLE source);
    BOOL Rotate(double x, double y, double angle);

    // Shape class: 1 closed outline with an area, 2 open line, 3 point-like, 5 anything else.
    int GetTypeObjet();
    // Pivot of a point-like entity (points and block references): its position and elevation, and the
    // entity type as result. Other entities give 0 and leave x and y alone; z is always set (0 for them).
    int GetPivot(double& x, double& y, double& z);

    // A wrapper of the class matching the entity's type (a plain cEnt for the other kinds); the caller owns
    // it. Null for a null handle.
    static std::unique_ptr<cEnt> GetEnt(HANDLE h);

    // ---- extended text (cent_xdata.cpp) ----
    // The entity's text; empty when it has none.
    QString GetXStr();
    // Stores the text; an empty text is stored as one blank. A text the engine could not hand back whole
    // (kMaxXStrLength characters or more, or holding a U+0000) is refused and the stored text kept.
    void SetXStr(const QString& text);
    int GetXDataFlagExiste(const QString& name);
    QString GetFlag(const QString& name);
    void SetFlag(const QString& name, const QString& value);
    QString DeleteFlag(const QString& name);
    QString GetXDataItem(const QString& name, int index);
    QString SetXDataItem(const QString& name, int index, const QString& value);
    QString XDataAddItem(const QString& name, const QString& value);

private:
    // Writes a rewritten text back; the text the entity holds afterwards as far as this wrapper knows: the
    // new one, or the old one when the new one is refused for its length.
    QString WriteXStrBack(const QString& oldText, const QString& newText);
};

class cVer : public cEnt {
public:
    using cEnt::cEnt;
    void SetZ(double z);  // the vertex's z
    void SetBulge(double bulge);
};

class cPoint : public cEnt {
public:
    using cEnt::cEnt;
    using cEnt::Transforme;
    HANDLE Add(HANDLE block, double x, double y, double z);
    double GetX();
    void SetX(double x);
    double GetY();
    void SetY(double y);
    void SetSize(double size);
    void SetText(const QString& text);
    // Writes the transform of this point (its elevation as z) into target; nonzero when the transform gave
    // a point.
    int Transforme(TTransformFunc transform, cPoint target);
};

class cLine : public cEnt {
public:
    using cEnt::cEnt;
    double GetLongueur() override;
    HANDLE TransPoly() override;
    double GetX0();
    double GetY0();
    double GetZ0();
    double GetX1();
    double GetY1();
    double GetZ1();
};

class cXLine : public cEnt {
public:
    using cEnt::cEnt;
};

class cPline : public cEnt {
public:
    using cEnt::cEnt;
    using cEnt::GetZ;
    using cEnt::SetZ;
    using cEnt::Transforme;

    cVer iVer;  // the vertex handled last by GetVer, AddVertex, DeleteVer or SetBulge

    double GetSurface() override;
    double GetLongueur() override;
    void Draw(HANDLE view, QPainter* painter, int colour, int penWidth) override;

    // Starts a polyline in block (empty, ready for AddVertex, when no vertices are staged in the engine).
    HANDLE Add(HANDLE block, int fitType, BOOL closed, BOOL filled);
    HANDLE GetVer(int i);
    // Appends (after null) or inserts after the given vertex; the new vertex or null.
    HANDLE AddVertex(HANDLE after, double x, double y, double z);
    BOOL End();
    BOOL DeleteVer(int i);
    int Clear();
    void SetBulge(int i, double bulge);
    // A closed polyline whose last vertex differs in x or y from its first gets a copy of the first
    // appended; other polylines are left alone.
    void Fermer();
    // Rewrites target with the transformed vertices of this polyline (those the transform refuses are
    // dropped); the number written.
    int Transforme(TTransformFunc transform, cPline target);

    int GetNVers();
    BOOL GetClosed();
    void SetClosed(BOOL closed);
    void SetWidth(double width);
    double GetX(int i);
    void SetX(int i, double x);
    double GetY(int i);
    void SetY(int i, double y);
    double GetZ(int i);
    void SetZ(int i, double z);
};

class cRect : public cEnt {
public:
    using cEnt::cEnt;
    double GetSurface() override;
    double GetLongueur() override;
    HANDLE TransPoly() override;
    double GetXC();
    double GetYC();
    double GetW();
    double GetH();
    double GetAngle();
};

class cCercle : public cEnt {
public:
    using cEnt::cEnt;
    double GetSurface() override;
    double GetLongueur() override;
    HANDLE TransPoly() override;
    double GetXC();
    double GetYC();
    double GetRayon();
};

class cText : public cEnt {
public:
    using cEnt::cEnt;
    double GetX();
    double GetY();
};

class cWText : public cText {
public:
    using cText::cText;
    double GetX();
    double GetY();
};

class cRaster : public cEnt {
public:
    using cEnt::cEnt;
    // Places image with its lower-left corner at (x, y).
    HANDLE Add(HANDLE block, HANDLE image, double x, double y, double width, double height, BOOL border);
};

class cBlockRef : public cEnt {
public:
    using cEnt::cEnt;
    HANDLE AttEnCours = nullptr;  // the attribute reached last in an attribute walk
    double GetX();
    double GetY();
};

// The French display name of an engine entity type; "Inconnu" for a type it does not know.
QString TypeNom(int type);

// A palette index (256 or less) as 0x00BBGGRR through the engine's palette (0 for the indexes it has no
// colour for); a larger value is returned unchanged.
int ConvertToRGB(int colour);
