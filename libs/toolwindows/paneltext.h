// Texts of the panel (names in the real-time database, string values) and
// their form in the window. The panel's texts are GB2312 unless they are
// valid UTF-8 (a database file declared as UTF-8 keeps its names so).
#ifndef PANELTEXT_H
#define PANELTEXT_H

#include <QString>

#include <string>

namespace paneltext {

// The text of panel bytes: UTF-8 when the bytes are valid UTF-8, else
// decoded as GB2312 (a byte that does not decode stays as a replacement).
QString decode(const std::string &bytes);

// Panel bytes of a typed text: ASCII stays as it is; other text becomes
// GB2312 when every character has a GB2312 form, else UTF-8.
std::string encode(const QString &text);

} // namespace paneltext

#endif
