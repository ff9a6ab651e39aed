// Elements of kinds the editor does not know, kept as a file gave them.
#include "elements.h"

void CPLCElementUnknown::WriteAttributes(std::string &out) const
{
    std::vector<std::pair<const char *, const std::string *>> named;
    for (const auto &a : attributes)
        named.emplace_back(a.first.c_str(), &a.second);
    WriteNamed(out, named);
}

void CPLCElementUnknown::SetAttribute(const std::string &name, const std::string &value)
{
    attributes.emplace_back(name, value);
}

void CPLCElementUnknown::Draw(PlcDC &dc, CZQPLCDevDoc *)
{
    DrawBlockFrame(dc, QStringLiteral("?"), ProgramText(type), PlcPen { 1, Qt::black });
}
