// Every character of the system's texts that need more than the Latin
// fonts (full-width punctuation such as the colon of "Slave IP Address：",
// the panel's Chinese system texts) gets a glyph from an installed font,
// through the fonts the programs draw them with: no box in its place.

#include "elements.h"
#include "ladderdialogs.h"
#include "monitorwindow.h"
#include "settingsdialog.h"
#include "syswindows_texts.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

Q_DECLARE_METATYPE(QFont)

namespace {

// The characters of `text` that the font, with the fallbacks the font
// database chooses for it, draws as the missing glyph (glyph index 0).
QStringList missingCharacters(const QString &text, const QFont &font)
{
    QStringList missing;
    for (const uint codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1);
        if (QChar::isSpace(codePoint) || !QChar::isPrint(codePoint))
            continue;
        QTextLayout layout(character, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        bool boxed = false;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes()) {
                ++glyphs;
                boxed = boxed || glyph == 0;
            }
        }
        if (glyphs == 0 || boxed)
            missing.append(QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper());
    }
    return missing;
}

// Full-width forms and CJK punctuation.
bool needsCjkFont(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303f) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

QString gbk(const char *bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.isValid() ? decoder.decode(QByteArray(bytes)) : QString();
}

void addLabelRows(const char *window, QWidget *widget)
{
    bool found = false;
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        if (!needsCjkFont(label->text()))
            continue;
        found = true;
        QTest::addRow("%s: %s", window, qPrintable(label->text())) << label->text() << label->font();
    }
    // Each of these windows has such labels: none found means they are no
    // longer seen here, not that they draw whole.
    QVERIFY2(found, window);
}

} // namespace

class TestTextGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void labelsDrawWhole_data();
    void labelsDrawWhole();
    void chineseTextsDrawWhole_data();
    void chineseTextsDrawWhole();
};

void TestTextGlyphs::labelsDrawWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");

    // The labels as the windows make them, each with its own font.
    MonitorSettingDialog ladderMonitor("192.168.1.10", 1000);
    addLabelRows("logic editor Monitor Setting", &ladderMonitor);
    // Two rows of the PID block's dialog are described with a full-width
    // comma; the block dialogs take the logic editor's dialog font.
    CPLCElementPID pid;
    std::vector<QString> descriptions;
    pid.DialogFields(descriptions);
    bool described = false;
    for (const QString &description : descriptions) {
        if (needsCjkFont(description)) {
            described = true;
            QTest::addRow("PID block: %s", qPrintable(description)) << description << ladderMonitor.font();
        }
    }
    QVERIFY(described);
    const MonitorServices quiet { [](QWidget *, const QString &) {}, [](QDialog &) { return int(QDialog::Rejected); } };
    MonitorSettingsDialog settings(quiet);
    addLabelRows("monitor settings", &settings);
    MonitorWindow monitor(nullptr, quiet);
    addLabelRows("monitor window", &monitor);
}

void TestTextGlyphs::labelsDrawWhole()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    const QStringList missing = missingCharacters(text, font);
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no installed font draws %1 of \"%2\" (font %3, %4 points); the Debian "
                                       "package fonts-wqy-microhei (scripts/packages.txt) has them")
                                .arg(missing.join(QLatin1String(", ")), text, font.family())
                                .arg(font.pointSize())));
}

void TestTextGlyphs::chineseTextsDrawWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");

    // Texts of the panel's system windows, stored as GBK bytes, with
    // ideographs and full-width punctuation of GB2312.
    const struct {
        const char *name;
        const char *bytes;
    } texts[] = {
        { "new system time", ZH_NEW_SYSTEM_TIME },
        { "system setting title", ZH_SYSTEM_SETTING_TITLE },
        { "timeout input", ZH_INPUT_TIMEOUT },
        { "reboot question", ZH_REBOOT_QUESTION },
        { "link port not open", ZH_LINK_PORT_NOT_OPEN },
        { "low flash", ZH_LOW_FLASH },
    };
    // The fonts they and the names of the database editor are drawn with:
    // the widgets' font, the batch dialog's name label and the text sizes
    // of the panel's drawing primitives in the designer.
    const struct {
        const char *name;
        QFont font;
    } fonts[] = {
        { "widgets", QApplication::font() },
        { "song 10", QFont(QString::fromUtf8("宋体"), 10) },
        { "ms serif 12 bold", QFont(QStringLiteral("MS Serif"), 12, QFont::Bold) },
        { "system 12", QFont(QStringLiteral("system"), 12, QFont::Normal) },
        { "system 22 bold", QFont(QStringLiteral("system"), 22, QFont::Bold) },
    };
    for (const auto &text : texts) {
        const QString decoded = gbk(text.bytes);
        QVERIFY2(!decoded.isEmpty(), "no GB18030 decoder");
        for (const auto &font : fonts)
            QTest::addRow("%s, %s", text.name, font.name) << decoded << font.font;
    }
    for (const auto &font : fonts)
        QTest::addRow("variable name, %s", font.name) << QString::fromUtf8("温度_1.液位") << font.font;
}

void TestTextGlyphs::chineseTextsDrawWhole()
{
    labelsDrawWhole();
}

QTEST_MAIN(TestTextGlyphs)
#include "tst_textglyphs.moc"
