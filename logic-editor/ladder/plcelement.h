// The contents of a rung's grid: the element base class, the registry of
// type keywords, the grid geometry and the drawing helpers the element
// classes share (monitor pens, block frame and pins, selection marks).
//
// Texts of the model (names, variables, expressions) are the program's
// 8-bit text: GB2312 bytes as the ladder file gives them.
#ifndef PLCELEMENT_H
#define PLCELEMENT_H

#include "plcdc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CZQPLCDevDoc;

// Pixel rectangle; right and bottom belong to it.
struct PlcRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PlcRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The state of one cell while monitoring, as the panel sends it.
struct CellMonitorState {
    int32_t value = 0;
    uint8_t powerIn = 0;
    uint8_t powerOut = 0;
};

class CPLCElement
{
public:
    CPLCElement() = default;
    virtual ~CPLCElement();
    CPLCElement &operator=(const CPLCElement &) = delete;

    // Appends the element's attributes of its col element, each followed by
    // one space.
    virtual void WriteAttributes(std::string &out) const;
    // Takes one attribute read back from the file; unknown names are ignored.
    virtual void SetAttribute(const std::string &name, const std::string &value);
    virtual bool CanPlaceAt(int column, int row, int rungRows, int rungColumns) const;
    virtual bool CoversCell(int x, int y) const;
    // A copy with the same type, cell, span, bounds and fields, belonging to
    // no document; every class answers one.
    virtual CPLCElement *Clone() const;
    virtual void Draw(PlcDC &dc, CZQPLCDevDoc *doc);
    // Destroys the element; it has been removed from its list before.
    virtual void Delete();
    virtual void DrawSelectionMarks(PlcDC &dc, int state) const;
    // Opens the element's parameter dialog and stores the result; true when
    // the user confirmed it.
    virtual bool EditProperties();

    bool IsVerticalLink() const { return type == "connect_to_top"; }

    // y of the rung line of the element's row index (0 for its top row).
    int RungLineY(int index) const;
    // Black pens two pixels wide that turn green by the monitor state of the
    // element's top-left cell.
    void CreateMonitorPens(CZQPLCDevDoc *doc, PlcPen *pen1, PlcPen *pen2, PlcPen *pen3, PlcPen *pen4,
                           bool verticalLink = false) const;
    void DrawBlockFrame(PlcDC &dc, const QString &title, const QString &body, const PlcPen &pen) const;
    void DrawBlockPin(PlcDC &dc, const QString &label, int index, bool inputSide, const PlcPen &pen) const;
    // The variable name centred at the top of the cell.
    void DrawName(PlcDC &dc, const std::string &name) const;
    // Appends name="value" followed by one space for each pair, the values
    // escaped for XML.
    static void WriteNamed(std::string &out, const std::vector<std::pair<const char *, const std::string *>> &values);

    int column = -1;
    int row = -1;
    int spanColumns = 1;
    int spanRows = 1;
    PlcRect bounds;
    std::string type = "free";
    std::string subtype;
    CZQPLCDevDoc *document = nullptr;

protected:
    // Copies are made by Clone only.
    CPLCElement(const CPLCElement &) = default;
};

// The copy of an element of class T for Clone: everything but the document.
template<class T>
CPLCElement *CloneElement(const T &element)
{
    T *copy = new T(element);
    copy->document = nullptr;
    return copy;
}

using ElementList = std::vector<CPLCElement *>;
using ElementFactory = CPLCElement *(*)();

// Grid geometry shared by the elements and the view.
struct GridPoint {
    int x;
    int y;
};
extern int gridCellWidth;
extern int gridCellHeight;
extern GridPoint gridOrigin;

// The tool with which the view places elements.
extern std::string currentToolType;
extern std::string currentToolSubtype;
void SetCurrentTool(const std::string &type, const std::string &subtype);

bool RegisterElementType(const std::string &keyword, ElementFactory factory);
void RegisterElementTypes();
ElementFactory FindElementClass(const std::string &keyword);
void FreeElementTypes();
// The registered keywords in registration order.
std::vector<std::string> RegisteredElementTypes();

CPLCElement *CreateElementAt(int column, int row, int rungRows, int rungColumns, const std::string &type,
                             const std::string &subtype);
// (columns, rows) an element of the keyword covers; (1, 1) when unknown.
std::pair<int, int> DefaultElementSpan(const std::string &keyword);
void UpdateElementBounds(CPLCElement *element);
// First element of the list covering the cell, among the vertical links
// only or among all others.
CPLCElement *FindElementAtCell(int x, int y, const ElementList &list, bool verticalLinksOnly);

// Placement rules by column: any column but the last, or the last one.
inline bool IsBeforeLastColumn(int column, int columns)
{
    return column < columns - 1;
}
inline bool IsLastColumn(int column, int columns)
{
    return column >= columns - 1;
}

// Replaces the five XML markup characters by their entities, "&" first.
std::string EscapeXmlText(const std::string &text);

// The display form of a program text, and the program text of a typed one.
QString ProgramText(const std::string &text);
std::string FromProgramText(const QString &text);

extern const QColor kMonitorGreen;

#endif
