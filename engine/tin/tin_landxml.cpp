// The surface as a LandXML 1.1 document: units, project and application header, the points and faces of
// the TIN, then its isolines. Written as UTF-8 through a temporary file that replaces the target only when
// complete.

#include <charconv>
#include <string>
#include <string_view>

#include "foundation/geometry/item_list.h"
#include "foundation/number_text.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "tin/qy_tin.h"

namespace {

// Text for an attribute value or element content: the markup characters escaped, characters XML does not
// allow (controls, lone surrogates, U+FFFE/U+FFFF) replaced, so that any name gives a well-formed document.
std::string XmlText(std::u16string_view text) {
    // The text is escaped in UTF-16 and converted in one go at the end, since both halves of a
    // surrogate pair have to be together when they become UTF-8.
    std::u16string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A proper pair is copied whole, and the extra step of i moves past its second half, so
        // the surrogate test below meets lone halves only. With the tests the other way round,
        // every character above U+FFFF would be torn apart.
        if (IsSurrogatePairAt(text, i)) {
            clean += c;
            clean += text[++i];
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            clean += u'\uFFFD';
        } else if (c < 0x20) {
            // A tab goes out as a character reference because an XML parser turns a literal tab in
            // an attribute value into a space. The other controls, line breaks among them, become
            // a space, so a two-line text ends up on one line.
            clean += c == u'\t' ? u"&#9;" : u" ";
        } else if (c == u'&') {
            clean += u"&amp;";
        } else if (c == u'<') {
            clean += u"&lt;";
        } else if (c == u'>') {
            clean += u"&gt;";
        } else if (c == u'"') {
            clean += u"&quot;";
        } else {
            clean += c;
        }
    }
    return ToUtf8(clean);
}

void AppendXmlDecimal(std::string& out, double value) { out += ToUtf8(FormatDecimal(value, 5, true)); }

// The largest 64-bit value has 20 digits, so the 24 characters hold any id; if the conversion
// failed, nothing would be appended.
void AppendXmlInteger(std::string& out, uint64_t value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc() ? end : digits);
}

// Only the value is escaped. The name goes out as it stands and has to be a valid XML attribute
// name already.
void AppendXmlAttribute(std::string& out, const char* name, std::u16string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += XmlText(value);
    out += '"';
}

}  // namespace

bool CQyTIN::SaveLandXml(const std::u16string& path) {
    SafeFileWriter w;
    if (!w.Open(path)) return false;
    // Output gathers in memory until it reaches 1 MiB (1 << 20 bytes), so that a large surface is
    // written in big pieces instead of one call per point. With `always` set, whatever has
    // gathered is written.
    const auto flush = [&w](std::string& out, bool always) {
        if (always || out.size() >= (1u << 20)) {
            w.Write(out);
            out.clear();
        }
    };

    // Unit names as the LandXML enumerations spell them (the temperature unit is "celsius", in lower case).
    std::string out =
        "<?xml version=\"1.0\"?>\n"
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.1\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.1"
        " http://www.landxml.org/schema/LandXML-1.1/LandXML-1.1.xsd\""
        " date=\"2006-04-16\" time=\"11:17:59\" version=\"1.1\" language=\"English\" readOnly=\"false\">\n"
        "<Units>\n"
        "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\""
        " temperatureUnit=\"celsius\" pressureUnit=\"mmHG\" angularUnit=\"decimal degrees\""
        " directionUnit=\"decimal degrees\"></Metric>\n"
        "</Units>\n";
    out += "<Project";
    AppendXmlAttribute(out, "name", header[kTinPrjName]);
    out += "></Project>\n<Application";
    AppendXmlAttribute(out, "name", header[kTinAppName]);
    AppendXmlAttribute(out, "desc", header[kTinDescr]);
    AppendXmlAttribute(out, "manufacturer", header[kTinManuf]);
    AppendXmlAttribute(out, "version", header[kTinVer]);
    AppendXmlAttribute(out, "manufacturerURL", header[kTinUrl]);
    AppendXmlAttribute(out, "timeStamp", header[kTinTime]);
    out += "></Application>\n"
           "<Surfaces>\n"
           " <Surface name=\"QY\">\n"
           "  <Definition surfType=\"TIN\">\n"
           "   <Pnts>\n";

    // Point numbers go out as they are, so that the faces refer to the same ids.
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        const auto* p = static_cast<const CTinPoint*>(o);
        out += "    <P id=\"";
        AppendXmlInteger(out, p->number);
        out += "\" name=\"";
        if (p->name) out += XmlText(*p->name);
        out += "\">";
        AppendXmlDecimal(out, p->x);
        out += ' ';
        AppendXmlDecimal(out, p->y);
        out += ' ';
        AppendXmlDecimal(out, p->z);
        out += "</P>\n";
        flush(out, false);
    }
    out += "   </Pnts>\n   <Faces>\n";
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        const auto* t = static_cast<const CTinTrian*>(o);
        out += "    <F>";
        // A face names its corners by the numbers written as ids above, so nothing may renumber
        // the points between the two loops, and two points sharing a number would make a face
        // ambiguous.
        AppendXmlInteger(out, t->p1->number);
        out += ' ';
        AppendXmlInteger(out, t->p2->number);
        out += ' ';
        AppendXmlInteger(out, t->p3->number);
        out += "</F>\n";
        flush(out, false);
    }
    out += "   </Faces>\n  </Definition>\n </Surface>\n</Surfaces>\n<Contours>\n";

    for (auto* o = isolines.GetFirst(); o; o = o->GetNextItem()) {
        const auto* line = static_cast<const CItemPline*>(o);
        out += "  <Contour elev=\"";
        AppendXmlDecimal(out, line->carriedValue);
        out += "\">\n    <PntList2D>";
        bool first = true;
        for (auto* v = line->First(); v; v = v->Next()) {
            // The space goes before each vertex but the first, so two vertices give four numbers
            // parted by three spaces, with none at either end.
            if (!first) out += ' ';
            first = false;
            AppendXmlDecimal(out, v->x);
            out += ' ';
            AppendXmlDecimal(out, v->y);
        }
        out += "</PntList2D>\n  </Contour>\n";
        flush(out, false);
    }
    out += "</Contours>\n</LandXML>\n";
    // What has gathered since the last write is usually below the limit and would be lost without
    // this forced write, which therefore has to come before Commit.
    flush(out, true);
    return w.Commit();
}
