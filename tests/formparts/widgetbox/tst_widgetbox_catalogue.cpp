// The widget-box catalogue: reading and writing the catalogue format
// (against golden files), the entry XML, the categories built from the
// widget plug-ins and the icons of entries.
#include "widgetboxtest.h"

#include "widgetboxcategorylistview.h"
#include "widgetboxtreewidget.h"

#include <QtCore/QXmlStreamWriter>
#include <QtGui/QImage>
#include <QtTest/QTest>

using qdesigner_internal::WidgetBoxTreeWidget;
using Category = QDesignerWidgetBoxInterface::Category;
using CategoryList = QDesignerWidgetBoxInterface::CategoryList;
using Widget = QDesignerWidgetBoxInterface::Widget;

namespace {

// A file that is missing or cannot be opened gives a null string, so a caller must check for empty
// text or compare it with something that is not empty.
QString dataFile(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Gives the catalogue as one string. The document start and end are written here, around the
// elements that writeCatalogue adds to the same writer.
QString written(const CategoryList &categories)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // Line breaks and the indent of one are part of the text that is compared with the golden
    // file; changing them here means changing that file as well.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    WidgetBoxTreeWidget::writeCatalogue(writer, categories);
    writer.writeEndDocument();
    return text;
}

QStringList entryNames(const Category &c)
{
    QStringList names;
    for (const Widget &w : c.widgets())
        names.append(w.name());
    return names;
}

// The pointer leads into the caller's list and is valid only while that list lives and is not
// changed. The name must match in case too; an unknown name gives null.
const Category *findCategory(const CategoryList &list, const QString &name)
{
    for (const Category &c : list) {
        if (c.name() == name)
            return &c;
    }
    return nullptr;
}

} // namespace

class tst_WidgetBoxCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void builtInCatalogueIsEmpty();
    void readCatalogue();
    void readErrors_data();
    void readErrors();
    void writeCatalogueGolden();
    void effectiveXml();
    void pluginCategories();
};

void tst_WidgetBoxCatalogue::builtInCatalogueIsEmpty()
{
    wbtest::Core core;
    QFile file(QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    CategoryList list;
    QString error;
    // A catalogue without categories is a success and not an error: the call returns true, the
    // list stays empty and no message is set.
    QVERIFY(WidgetBoxTreeWidget::parseCatalogue(file.fileName(), QString::fromUtf8(file.readAll()), list, &error));
    QVERIFY(list.isEmpty());
    QVERIFY(error.isEmpty());
}

void tst_WidgetBoxCatalogue::readCatalogue()
{
    const QString text = dataFile(QStringLiteral("catalogue_in.xml"));
    QVERIFY(!text.isEmpty());
    CategoryList list;
    QString error;
    // The text is passed in directly, so the file name is there for messages; readErrors shows
    // where it appears in them.
    QVERIFY2(WidgetBoxTreeWidget::parseCatalogue(QStringLiteral("in.xml"), text, list, &error), qPrintable(error));

    // "[invisible]" and its entries are gone; a name differing in case stays.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).name(), QStringLiteral("Basic"));
    QCOMPARE(list.at(0).type(), Category::DefaultCategory);
    // Entries keep the order in which the catalogue lists them, and the indexes used below depend
    // on that.
    QCOMPARE(entryNames(list.at(0)), QStringList({ "Label", "Plugin", "Frame" }));
    QCOMPARE(list.at(1).name(), QStringLiteral("[Invisible]"));
    QCOMPARE(entryNames(list.at(1)), QStringList({ "Shown" }));
    QCOMPARE(list.at(2).name(), QStringLiteral("Mine"));
    QCOMPARE(list.at(2).type(), Category::ScratchpadCategory);

    const Widget label = list.at(0).widget(0);
    QCOMPARE(label.iconName(), QStringLiteral("text.png"));
    QCOMPARE(label.type(), Widget::DefaultEntry);
    QCOMPARE(label.xml(), QStringLiteral("<widget class=\"text\" name=\"label\"/>"));
    QCOMPARE(list.at(0).widget(1).type(), Widget::CustomEntry);
    // A nested document is taken whole, from "<" to its own end tag.
    QCOMPARE(list.at(0).widget(2).xml(),
             QStringLiteral("<ui><widget class=\"QFrame\" name=\"frame\"><widget class=\"QWidget\" "
                            "name=\"inner\"/></widget></ui>"));
    // An entry that gives no icon has an empty icon name; the fallback image is chosen later, by
    // iconForName.
    QCOMPARE(list.at(1).widget(0).iconName(), QString());
    // Only the two ends are checked: the entry must hold a whole ui document, whatever its inside
    // looks like.
    const QString scratchXml = list.at(2).widget(0).xml();
    QVERIFY2(scratchXml.startsWith(QLatin1String("<ui>")) && scratchXml.endsWith(QLatin1String("</ui>")),
             qPrintable(scratchXml));
}

void tst_WidgetBoxCatalogue::readErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // The head leaves three elements open and the tail closes them, so a row only has to supply
    // what stands inside the entry. The row that ends inside an entry leaves the tail out on
    // purpose.
    const QString head = QStringLiteral("<widgetbox>\n<category name=\"c\">\n<categoryentry name=\"e\">");
    const QString tail = QStringLiteral("</categoryentry>\n</category>\n</widgetbox>\n");
    QTest::newRow("screen element") << head + "<hmiwidget><widget class=\"x\"/></hmiwidget>" + tail
                                    << "Unexpected element <hmiwidget> encountered when parsing for <widget> or <ui>";
    QTest::newRow("ui without widget") << head + "<ui><other/></ui>" + tail << "A widget element could not be found.";
    // The reason is empty where the XML itself is broken: readErrors then checks only the common
    // start of the message, not the wording that follows.
    QTest::newRow("ends inside entry") << head + "<widget class=\"x\">" << QString();
    QTest::newRow("entry before category")
        << "<widgetbox><categoryentry name=\"e\"><widget class=\"x\"/></categoryentry></widgetbox>"
        << "An entry was found outside of any category.";
    // The category is never closed before the end tag of the root, so this is malformed and not
    // just unexpected content.
    QTest::newRow("not XML") << "<widgetbox><category name=\"c\"></widgetbox>" << QString();
}

void tst_WidgetBoxCatalogue::readErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    CategoryList list;
    QString error;
    // Every row must fail; a row that parsed would be an error of the catalogue format check.
    QVERIFY(!WidgetBoxTreeWidget::parseCatalogue(QStringLiteral("box.xml"), text, list, &error));
    // The message is checked in three pieces, start, file name and reason, so that the position
    // numbers between them are not pinned down.
    QVERIFY2(error.startsWith(QLatin1String("An error has been encountered at line ")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String(" of box.xml: ")), qPrintable(error));
    if (!reason.isEmpty())
        QVERIFY2(error.endsWith(reason), qPrintable(error));
}

void tst_WidgetBoxCatalogue::writeCatalogueGolden()
{
    wbtest::Core core;
    CategoryList list;
    QString error;
    QVERIFY(WidgetBoxTreeWidget::parseCatalogue(QStringLiteral("in.xml"), dataFile(QStringLiteral("catalogue_in.xml")),
                                                list, &error));
    // An entry without XML is written from the XML its name stands for.
    Category extra(QStringLiteral("Extra"));
    // The name, no XML, and an icon name with the prefix of icons made from a widget class. That
    // icon name is not written out, which the check of the read-back entry shows.
    extra.addWidget(Widget(QStringLiteral("Plain"), QString(), QStringLiteral("__qt_icon__Plain")));
    list.append(extra);
    // A category whose entries are all plug-in entries stays, empty.
    Category plugins(QStringLiteral("Plugins"));
    plugins.addWidget(Widget(QStringLiteral("P"), QStringLiteral("<widget class=\"p\"/>"), QString(),
                             Widget::CustomEntry));
    // The list now has five categories: three from the input, Extra at index 3 and Plugins at
    // index 4. The checks on the read-back list use these indexes.
    list.append(plugins);

    const QString text = written(list);
    const QString golden = dataFile(QStringLiteral("catalogue_out.xml"));
    if (text != golden)
        qWarning().noquote() << text;
    // The text was printed in full above because QCOMPARE shortens long strings in its report.
    QCOMPARE(text, golden);

    // What is written is read back: same categories, plug-in entries left out.
    CategoryList again;
    // Parsing the written text shows that writer and reader agree, which the golden file alone
    // would not prove.
    QVERIFY2(WidgetBoxTreeWidget::parseCatalogue(QStringLiteral("out.xml"), text, again, &error), qPrintable(error));
    QCOMPARE(again.size(), list.size());
    // The frame's nested document is no screen document: left out, with a
    // warning, so that the rest stays readable.
    QCOMPARE(entryNames(again.at(0)), QStringList({ "Label" }));
    QCOMPARE(again.at(0).widget(0).iconName(), QStringLiteral("text.png"));
    QCOMPARE(again.at(2).type(), Category::ScratchpadCategory);
    QCOMPARE(entryNames(again.at(3)), QStringList({ "Plain" }));
    QCOMPARE(again.at(3).widget(0).iconName(), QString());
    // Plug-in entries are made anew from the plug-ins on each start, so only the category itself
    // is found in the file.
    QCOMPARE(again.at(4).widgetCount(), 0);
}

void tst_WidgetBoxCatalogue::effectiveXml()
{
    // An entry without XML gets a minimal document around its name, taken as the class name. XML
    // that is given comes back untouched, even a bare widget element without the ui element around
    // it.
    QCOMPARE(qdesigner_internal::effectiveXml(Widget(QStringLiteral("Dial"))),
             QStringLiteral("<ui><widget class=\"Dial\"/></ui>"));
    QCOMPARE(qdesigner_internal::effectiveXml(Widget(QStringLiteral("Dial"), QStringLiteral("<widget/>"))),
             QStringLiteral("<widget/>"));
}

void tst_WidgetBoxCatalogue::pluginCategories()
{
    // These two plug-ins are asked for by name and supply the basic entries; the test plug-ins
    // that supply the other groups are linked into the test itself.
    wbtest::Core core({ "wp_text", "wp_rectangle" });
    WidgetBoxTreeWidget tree(core.core);
    const CategoryList list = tree.pluginCategories();

    // One category per group, in the order of each group's first plug-in;
    // "[invisible]" and plug-ins without XML give nothing; a text shown
    // twice stays twice (the merge keeps the first).
    const Category *switches = findCategory(list, QStringLiteral("Switch"));
    const Category *custom = findCategory(list, QStringLiteral("Custom Widgets"));
    const Category *basic = findCategory(list, QStringLiteral("Basic Widgets"));
    QVERIFY(switches && custom && basic);
    // Both pointers lead into the same list, whose elements lie one after another in memory, so
    // comparing the addresses compares the positions of the categories.
    QVERIFY(switches < custom);
    QCOMPARE(entryNames(*switches), QStringList({ "Alpha", "Gamma", "Alpha", "Sized" }));
    QCOMPARE(entryNames(*custom), QStringList({ "WbBeta" }));
    // The look-up is exact, so this shows that the category was left out under this very spelling.
    QVERIFY(!findCategory(list, QStringLiteral("[invisible]")));
    const QStringList basicNames = entryNames(*basic);
    QVERIFY2(basicNames.contains(QLatin1String("Text")) && basicNames.contains(QLatin1String("Rectangle")),
             qPrintable(basicNames.join(',')));

    const Widget alpha = switches->widget(0);
    QCOMPARE(alpha.type(), Widget::CustomEntry);
    QCOMPARE(alpha.xml(), QStringLiteral("<widget class=\"WbAlpha\" name=\"wbalpha\"/>"));
    QCOMPARE(alpha.iconName(), QStringLiteral("__qt_icon__WbAlpha"));
    // The pixel in the middle is read so that edges and scaling of the icon do not matter.
    QCOMPARE(tree.iconForName(alpha.iconName()).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // No icon of its own: the widget is grabbed, 31 by 31 pixels.
    const Widget beta = custom->widget(0);
    QCOMPARE(beta.iconName(), QStringLiteral("__qt_icon__WbBeta"));
    const QIcon grabbed = tree.iconForName(beta.iconName());
    // value(0) gives an invalid size if the icon has none, so a failed grab shows up as a failed
    // comparison and not as an access out of range. With 31 pixels, numbered 0 to 30, the middle
    // one is 15.
    QCOMPARE(grabbed.availableSizes().value(0), QSize(31, 31));
    QCOMPARE(grabbed.pixmap(31, 31).toImage().pixelColor(15, 15), QColor(Qt::blue));
    // Neither icon nor widget: the default image.
    QCOMPARE(switches->widget(1).iconName(), QStringLiteral("qtlogo.png"));

    // An empty name falls back to the default image. QIcon has no comparison, so the two icons are
    // compared as rendered images.
    QVERIFY(!tree.iconForName(QString()).isNull());
    QCOMPARE(tree.iconForName(QString()).pixmap(32, 32).toImage(),
             tree.iconForName(QStringLiteral("qtlogo.png")).pixmap(32, 32).toImage());
    // An unknown name does not fall back. The sizes are checked and not isNull, because a QIcon
    // built from a file that does not exist is still not null.
    QVERIFY(tree.iconForName(QStringLiteral("no-such-image.png")).availableSizes().isEmpty());
    QVERIFY(tree.iconForName(QStringLiteral("__qt_icon__Unknown")).availableSizes().isEmpty());
}

// A static plug-in registers itself only if it is imported in the program that uses it; without
// this line the test groups would be absent.
Q_IMPORT_PLUGIN(TestBoxPlugins)

QTEST_MAIN(tst_WidgetBoxCatalogue)
#include "tst_widgetbox_catalogue.moc"
