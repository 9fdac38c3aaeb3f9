// The text export of a road plan's vertex table.
#include <charconv>
#include <string>

#include "entities/linear/road_plan.h"
#include "foundation/safe_file.h"

namespace {

// A number with three decimals and '.' as the decimal point, whatever the locale.
void AppendFixed3(std::string& out, double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    out.append(buffer, result.ptr);
}

}  // namespace

std::string VzDbRPlan::CsvText() const {
    std::string text;
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        const double values[5] = {v->x, v->y, v->radius, v->transition1, v->transition2};
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                text += ", ";
            AppendFixed3(text, values[i]);
        }
        text += "\r\n";
    }
    return text;
}

bool VzDbRPlan::WriteCsv(std::u16string_view fileName) const {
    if (fileName.empty())
        return false;
    SafeFileWriter writer;
    if (!writer.Open(fileName))
        return false;
    writer.Write(CsvText());
    return writer.Commit();
}
