// Shared helpers of the logic editor's tests: a message recorder with preset
// answers, a dialog script, a document with one rung, pixel probes and the
// writing of a fixture file.
#ifndef LADDERTESTKIT_H
#define LADDERTESTKIT_H

#include "elements.h"
#include "ladderdoc.h"
#include "messages.h"
#include "plcdc.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace laddertest {

// Records every message; confirmations take the preset answers in turn
// (OK when none is left).
class RecordingMessages : public LadderMessages
{
public:
    RecordingMessages() { SetLadderMessages(this); }
    ~RecordingMessages() override { SetLadderMessages(nullptr); }

    void error(const QString &text) override { errors << text; }
    bool confirm(const QString &text) override
    {
        confirms << text;
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    SaveAnswer askSave(const QString &text) override
    {
        saves << text;
        return saveAnswer;
    }
    void beep() override { ++beeps; }

    QStringList errors;
    QStringList confirms;
    QStringList saves;
    std::deque<bool> answers;
    SaveAnswer saveAnswer = Discard;
    int beeps = 0;
};

// Answers dialogs by caption: the handler works the dialog's controls and
// accepts or rejects it; the dialog's result is its answer (a dialog left
// open, or without a handler, counts as rejected). Every caption shown is
// recorded.
class DialogScript
{
public:
    using Handler = std::function<void(QDialog &)>;
    DialogScript()
    {
        SetDialogRunner([this](QDialog &d) {
            shown << d.windowTitle();
            auto it = handlers.find(d.windowTitle());
            if (it != handlers.end())
                it->second(d);
            return d.result();
        });
    }
    ~DialogScript() { SetDialogRunner(nullptr); }

    void on(const QString &caption, Handler h) { handlers[caption] = std::move(h); }

    std::map<QString, Handler> handlers;
    QStringList shown;
};

// Writes a fixture file, making its folder if need be.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline void registerTypes()
{
    if (RegisteredElementTypes().empty())
        RegisterElementTypes();
}

// A document with section "S" holding rung "R" of the given size, current.
inline CLadderRung *addRung(CZQPLCDevDoc &doc, int rows = 6, int columns = 10, const std::string &section = "S",
                            const std::string &rung = "R")
{
    bool found = false;
    for (CLadderSection *s : doc.Sections())
        if (s->name == section) {
            doc.SelectItem(ProgramItem::of(s));
            found = true;
        }
    if (!found)
        doc.AddSection(section, std::string(), false);
    doc.AddRung(rung, false);
    doc.currentRung->rows = rows;
    doc.currentRung->columns = columns;
    return doc.currentRung;
}

// Places an element of the type at (column, row) of the current rung.
inline CPLCElement *place(CZQPLCDevDoc &doc, int column, int row, const std::string &type,
                          const std::string &subtype = std::string())
{
    CPLCElement *e = CreateElementAt(column, row, doc.currentRung->rows, doc.currentRung->columns, type, subtype);
    if (e)
        doc.AddElement(e);
    return e;
}

// (type, column, row) of every element of the rung, in list order.
inline QStringList cells(const CLadderRung *rung)
{
    QStringList out;
    for (const CPLCElement *e : rung->elements)
        out << QStringLiteral("%1@%2,%3").arg(QString::fromStdString(e->type)).arg(e->column).arg(e->row);
    return out;
}

// An element that is deleted with its owner.
struct ElementDeleter {
    void operator()(CPLCElement *e) const
    {
        if (e)
            e->Delete();
    }
};
using ElementPtr = std::unique_ptr<CPLCElement, ElementDeleter>;

inline ElementPtr create(int column, int row, const std::string &type, const std::string &subtype = std::string(),
                         int rows = 6, int columns = 10)
{
    return ElementPtr(CreateElementAt(column, row, rows, columns, type, subtype));
}

inline QImage blankImage(int w = 900, int h = 400)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Draws one element on a white image.
inline QImage drawElement(CPLCElement *e, CZQPLCDevDoc *doc, int w = 900, int h = 400)
{
    QImage img = blankImage(w, h);
    QPainter p(&img);
    PlcDC dc(&p);
    e->Draw(dc, doc);
    return img;
}

inline QImage drawElement(const ElementPtr &e, CZQPLCDevDoc *doc, int w = 900, int h = 400)
{
    return drawElement(e.get(), doc, w, h);
}

inline bool isWhite(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y) == QColor(Qt::white);
}

inline QColor at(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);

} // namespace laddertest

#endif
