// Writing and reading ladder.xml: 1,000 full rungs of 6 x 10 cells, and one
// rung of the largest size (125 rows of 124 cells) holding 5,000 elements.
// The anchors are a plain write of the same text and a bare libxml2 parse
// of it. Each figure is the median of three runs.
#include "elements.h"
#include "ladderdoc.h"
#include "messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

void fill(CZQPLCDevDoc &doc, int rungs, int rows, int columns, int elements)
{
    doc.AddSection("Main", "db.run", false);
    for (int k = 0; k < rungs; ++k) {
        doc.AddRung("R" + std::to_string(k), false);
        doc.currentRung->rows = rows;
        doc.currentRung->columns = columns;
        int placed = 0;
        for (int r = 0; r < rows && placed < elements; ++r) {
            for (int c = 0; c + 1 < columns && placed < elements; ++c, ++placed) {
                CPLCElement *e = CreateElementAt(c, r, rows, columns, c % 2 ? "connection" : "input", std::string());
                if (auto *in = dynamic_cast<CPLCElementInput *>(e))
                    in->variable = "db.X" + std::to_string(c);
                doc.AddElement(e);
            }
        }
    }
}

// The median of three runs of f, each after its own preparation (not
// timed).
double run(const char *what, const std::function<void()> &f, const std::function<void()> &prepare = [] {})
{
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %10.1f ms\n", what, ms[1]);
    return ms[1];
}

void measure(const char *name, int rungs, int rows, int columns, int elements)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ladder.xml");
    CZQPLCDevDoc doc;
    fill(doc, rungs, rows, columns, elements);
    std::printf("%s\n", name);
    std::string text;
    run("  write the text", [&] { doc.WriteLadderFile(text); }, [&] { text.clear(); });
    run("  save through the document", [&] { doc.OnSaveDocument(path); });
    run("  anchor: plain write of the text", [&] {
        QSaveFile f(dir.filePath("plain.xml"));
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), qint64(text.size()));
        f.commit();
    });
    std::unique_ptr<CZQPLCDevDoc> back;
    run("  read through the document", [&] { back->ReadLadderFile(path); },
        [&] {
            back.reset();
            back = std::make_unique<CZQPLCDevDoc>();
        });
    run("  anchor: libxml2 parse of the file", [&] {
        xmlDoc *d = xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
        xmlFreeDoc(d);
    });
    std::printf("  %zu bytes\n", text.size());
}

// A small file of empty rows whose last row is wide: refused on reading
// instead of being saved as rows x columns cells.
void hostile()
{
    QByteArray text = "<ladder><section name=\"S\" enable_var=\"\"><rung name=\"R\">";
    while (text.size() < 40 * 1024)
        text += "<row/>";
    text += "<row>";
    for (int j = 0; j < 1000; ++j)
        text += "<col/>";
    text += "</row></rung></section></ladder>";
    std::printf("a %lld-byte file of empty rows and one of 1,000 cells\n", (long long)text.size());
    bool read = true;
    run("  read through the document (refused)", [&] {
        CZQPLCDevDoc doc;
        read = doc.ReadLadderData(text);
    });
    run("  anchor: libxml2 parse of the bytes", [&] {
        xmlFreeDoc(xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET));
    });
    std::printf("  %s\n", read ? "read" : "refused");
}

class Quiet : public LadderMessages
{
public:
    void error(const QString &) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Quiet quiet;
    SetLadderMessages(&quiet);
    RegisterElementTypes();
    measure("1,000 rungs of 6 x 10, every cell but the last filled", 1000, 6, 10, 54);
    measure("one rung of the largest size, 124 x 125, with 5,000 elements", 1, kMaxRungRows, kMaxRungColumns, 5000);
    hostile();
    FreeElementTypes();
    return 0;
}
