// The screens of the sample project as the designer shows them, drawn by
// the widget plug-ins of the build: every text a widget of a screen shows
// is drawn whole, on one line, inside the widget.

#include "formeditortest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>

using namespace fetest;

namespace {

QString sampleDirectory()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo");
}

// The screen files of the sample: those its screen list names.
QStringList sampleScreens()
{
    QFile list(sampleDirectory() + QStringLiteral("/hmiwindow.xml"));
    QStringList screens;
    if (!list.open(QIODevice::ReadOnly))
        return screens;
    QXmlStreamReader reader(&list);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("window"))
            screens.append(reader.attributes().value(QLatin1String("filename")).toString());
    }
    return screens;
}

QImage drawn(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

// The smallest rectangle that holds every pixel in which the two pictures
// differ; null when they are the same.
QRect differingBox(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] != lineB[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where a text property of a widget is drawn at the widget's present size:
// the widget drawn with the text and with the text emptied.
QRect inkOf(QHmiWidget *w, const QString &property, const QString &text)
{
    w->setPropertyValue(property, QString());
    const QImage without = drawn(w);
    w->setPropertyValue(property, text);
    return differingBox(drawn(w), without);
}

// The texts a widget holds in its plain string properties (its name and
// the names of variables and files are not shown).
QStringList textProperties(QHmiWidget *w)
{
    QStringList names;
    for (const QByteArray &dynamic : w->dynamicPropertyNames()) {
        if (!dynamic.startsWith("hmi_"))
            continue;
        const QString name = QString::fromLatin1(dynamic.mid(4));
        QHmiProperty p;
        if (name != QLatin1String("name") && w->getHmiProperty(name, p) && p.type == QLatin1String("string")
            && p.kind == QHmiProperty::PlainKind && !p.value.toString().isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

} // namespace

class SampleScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void everyTextFits_data();
    void everyTextFits();
};

void SampleScreensTest::everyTextFits_data()
{
    QTest::addColumn<QString>("screen");
    const QStringList screens = sampleScreens();
    QVERIFY(!screens.isEmpty());
    for (const QString &screen : screens)
        QTest::newRow(qPrintable(screen)) << screen;
}

// Each shown text is drawn at the widget's size of the screen, and again
// with the widget grown far beyond it, where any text has room: drawn
// whole, on one line and inside the widget, its ink covers the same
// extent in both.
void SampleScreensTest::everyTextFits()
{
    QFETCH(QString, screen);
    QFile file(sampleDirectory() + QLatin1Char('/') + screen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Editor e;
    FormWindow *fw = e.newForm(QString::fromUtf8(file.readAll()), QSize(800, 480));
    QVERIFY(e.gui->messages.isEmpty());
    QStringList checked;
    QStringList cut;
    for (QWidget *widget : fw->widgets()) {
        auto *w = qobject_cast<QHmiWidget *>(widget);
        if (!w || fw->isMainContainer(w))
            continue;
        const QRect place = w->geometry();
        for (const QString &property : textProperties(w)) {
            QHmiProperty p;
            w->getHmiProperty(property, p);
            const QString text = p.value.toString();
            const QRect ink = inkOf(w, property, text);
            if (ink.isNull())
                continue; // not drawn
            w->resize(4096, 1024);
            const QRect room = inkOf(w, property, text);
            w->setGeometry(place);
            checked.append(w->objectName() + QLatin1Char('.') + property);
            const bool whole = qAbs(ink.width() - room.width()) <= 1 && qAbs(ink.height() - room.height()) <= 1;
            if (!whole) {
                cut.append(QStringLiteral("%1.%2 \"%3\" drawn %4x%5, whole %6x%7")
                               .arg(w->objectName(), property, text)
                               .arg(ink.width()).arg(ink.height()).arg(room.width()).arg(room.height()));
            }
        }
    }
    QVERIFY2(!checked.isEmpty(), "no text drawn");
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    if (screen == QLatin1String("main.xml"))
        QVERIFY2(checked.contains(QStringLiteral("levelBar.text_value1")), qPrintable(checked.join(u' ')));
}

QTEST_MAIN(SampleScreensTest)
#include "tst_sample_screens.moc"
