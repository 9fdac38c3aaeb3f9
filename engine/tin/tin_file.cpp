// Saving and loading a surface as a .tin file: the binary record on a file stream, written through a
// temporary file that replaces the target only when complete. The extension picks the other formats:
// ".xml" saves LandXML, ".tot" loads a triangle list.

#include "foundation/path_text.h"
#include "foundation/vz_stream.h"
#include "tin/qy_tin.h"

bool CQyTIN::Save(const std::u16string& path, bool insideOnly) {
    if (path.empty()) return false;
    if (insideOnly) {
        if (!HasBoundary()) return false;
        CQyTIN inside;
        if (!CopyInsideBoundary(inside, 1)) return false;
        return inside.Save(path, false);
    }
    if (GetFileExtension(path) == u"xml") return SaveLandXml(path);
    VzStream s;
    if (!StreamOpenWrite(s, path.c_str())) return false;
    WriteStream(s);
    StreamClose(s);
    return !s.error;
}

bool CQyTIN::Load(const std::u16string& path) {
    if (path.empty()) return false;
    if (GetFileExtension(path) == u"tot") {
        if (!LoadTot(path)) return false;
        // The surface is saved as a .tin file beside the triangle list it came from.
        std::u16string tinPath = path;
        tinPath.replace(path.rfind(u'.') + 1, std::u16string::npos, u"tin");
        fileName = tinPath;
        return true;
    }
    // A damaged or foreign file must leave the surface as it was: the file is read once into a scratch
    // surface, and only a file that reads whole is read into this one.
    {
        CQyTIN scratch;
        VzStream probe;
        if (!StreamOpenRead(probe, path.c_str())) return false;
        const bool readable = scratch.ReadStream(probe);
        StreamClose(probe);
        if (!readable) return false;
    }
    VzStream s;
    if (!StreamOpenRead(s, path.c_str())) return false;
    const bool ok = ReadStream(s);
    StreamClose(s);
    UpdateExtents();
    if (ok) fileName = path;
    return ok;
}
