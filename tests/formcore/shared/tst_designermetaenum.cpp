/*
 * Checks the translation between numeric enum or flag values and their key text, in both
 * directions for flags, and the record that carries a value together with its enum. Two helper
 * functions build the sample types afresh for each call, so the table rows can be read against
 * their key lists. One rule runs through the expectations: keys() keeps the order of adding, while
 * lookups by value go through the keys alphabetically. Success is reported through an optional
 * bool pointer, and the conversions are run both with and without it.
 */
#include "designermetaenum.h"

#include <QtTest>

using qdesigner_internal::DesignerMetaEnum;
using qdesigner_internal::DesignerMetaFlags;
using qdesigner_internal::PropertySheetEnumValue;

namespace {

// The separator stays "::" even when the scope is empty; the row without a scope relies on it
// being dropped in the output.
DesignerMetaEnum alignment(const QString &scope)
{
    DesignerMetaEnum e(QStringLiteral("Alignment"), scope, QStringLiteral("::"));
    e.addKey(1, QStringLiteral("AlignLeft"));
    e.addKey(2, QStringLiteral("AlignRight"));
    e.addKey(1, QStringLiteral("AlignLeading")); // shares AlignLeft's value, sorts first
    return e;
}

// BoldItalic is the union of Bold (1) and Italic (2). It is added last but sorts second, so the
// results show which order a lookup follows.
DesignerMetaFlags options(const QString &scope)
{
    DesignerMetaFlags f(QStringLiteral("Options"), scope, QStringLiteral("::"));
    f.addKey(0, QStringLiteral("None"));
    f.addKey(1, QStringLiteral("Bold"));
    f.addKey(2, QStringLiteral("Italic"));
    f.addKey(4, QStringLiteral("Under"));
    f.addKey(3, QStringLiteral("BoldItalic"));
    return f;
}

} // namespace

class tst_DesignerMetaEnum : public QObject
{
    Q_OBJECT
private slots:
    void enumToString_data();
    void enumToString();
    void flags_data();
    void flags();
    void parseFlags_data();
    void parseFlags();
    void messages();
    void enumValueRecord();
};

// Value 1 has two keys, and the alphabetically first one wins although AlignLeft was added
// earlier. Value 8 has no key, which gives an empty text and a false status.
void tst_DesignerMetaEnum::enumToString_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("qualified") << "Qt" << 2 << int(DesignerMetaEnum::Qualified) << "Qt::AlignRight" << true;
    QTest::newRow("key only") << "Qt" << 2 << int(DesignerMetaEnum::KeyOnly) << "AlignRight" << true;
    QTest::newRow("no scope, no separator") << "" << 2 << int(DesignerMetaEnum::Qualified) << "AlignRight" << true;
    QTest::newRow("shared value: first key") << "Qt" << 1 << int(DesignerMetaEnum::Qualified) << "Qt::AlignLeading" << true;
    QTest::newRow("unknown value") << "Qt" << 8 << int(DesignerMetaEnum::Qualified) << "" << false;
}

void tst_DesignerMetaEnum::enumToString()
{
    QFETCH(QString, scope);
    QFETCH(int, value);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const DesignerMetaEnum e = alignment(scope);
    // Preset to the opposite of the expected status, so a call that never writes it fails the
    // comparison.
    bool reported = !ok;
    QCOMPARE(e.toString(value, DesignerMetaEnum::SerializationMode(mode), &reported), text);
    QCOMPARE(reported, ok);
    QCOMPARE(e.toString(value, DesignerMetaEnum::SerializationMode(mode)), text); // ok may be null
}

// An exact key ends the search: 3 gives BoldItalic alone. Otherwise the keys whose bits are all
// contained in the value are collected, so 5 gives Bold and Under but not BoldItalic, whose bit 2
// is missing, and 7 lists the combined key beside its parts. None is left out of nonzero results,
// although its zero bits are contained in any value.
void tst_DesignerMetaEnum::flags_data()
{
    QTest::addColumn<bool>("withNone");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("qualified");

    QTest::newRow("exact match wins") << true << 3 << QStringList{ "BoldItalic" } << "Fmt::BoldItalic";
    QTest::newRow("bits collected in key order") << true << 5 << QStringList{ "Bold", "Under" } << "Fmt::Bold|Fmt::Under";
    QTest::newRow("zero matches its key") << true << 0 << QStringList{ "None" } << "Fmt::None";
    QTest::newRow("zero without key") << false << 0 << QStringList{} << "";
    QTest::newRow("all") << true << 7 << QStringList{ "Bold", "BoldItalic", "Italic", "Under" }
                         << "Fmt::Bold|Fmt::BoldItalic|Fmt::Italic|Fmt::Under";
    QTest::newRow("no matching bits") << true << 8 << QStringList{} << "";
}

void tst_DesignerMetaEnum::flags()
{
    QFETCH(bool, withNone);
    QFETCH(int, value);
    QFETCH(QStringList, keys);
    QFETCH(QString, qualified);
    DesignerMetaFlags f(QStringLiteral("Options"), QStringLiteral("Fmt"), QStringLiteral("::"));
    if (withNone)
        f = options(QStringLiteral("Fmt"));
    else {
        // With just these two keys, 0 has no exact match and yields an empty list.
        f.addKey(1, QStringLiteral("Bold"));
        f.addKey(2, QStringLiteral("Italic"));
    }
    QCOMPARE(f.flags(value), keys);
    QCOMPARE(f.toString(value, DesignerMetaFlags::Qualified), qualified);
    QCOMPARE(f.toString(value, DesignerMetaFlags::KeyOnly), keys.join(QLatin1Char('|')));
}

// Parts are split at the bar and combined, and the scope is optional for each part: Bold and Under
// give 1 | 4 = 5. One bad part fails the whole text and returns 0, even if another part such as
// Bold was valid. An empty text is valid and means 0, but an empty part between two bars is not.
void tst_DesignerMetaEnum::parseFlags_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty") << "Fmt" << "" << 0 << true;
    QTest::newRow("qualified") << "Fmt" << "Fmt::Bold|Fmt::Under" << 5 << true;
    QTest::newRow("bare keys") << "Fmt" << "Bold|Italic" << 3 << true;
    QTest::newRow("mixed") << "Fmt" << "Fmt::Bold|Italic" << 3 << true;
    QTest::newRow("two bars") << "Fmt" << "Bold||Italic" << 0 << false;
    QTest::newRow("blank kept") << "Fmt" << "Bold | Italic" << 0 << false;
    QTest::newRow("unknown") << "Fmt" << "Bold|Strike" << 0 << false;
    QTest::newRow("case sensitive") << "Fmt" << "bold" << 0 << false;
    // Starts with the scope but not with scope and separator: the same
    // number of characters is cut all the same.
    QTest::newRow("scope without separator") << "Fmt" << "FmtXYBold" << 1 << true;
    // Scope and separator are 3 + 2 characters; cutting five from "FmtBold" leaves "ld", which is
    // no key, while "FmtXYBold" leaves "Bold".
    QTest::newRow("scope without separator, short") << "Fmt" << "FmtBold" << 0 << false;
    QTest::newRow("no scope") << "" << "Bold|Under" << 5 << true;
}

void tst_DesignerMetaEnum::parseFlags()
{
    QFETCH(QString, scope);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, ok);
    const DesignerMetaFlags f = options(scope);
    bool reported = !ok;
    QCOMPARE(f.parseFlags(text, &reported), value);
    QCOMPARE(reported, ok);
    QCOMPARE(f.parseFlags(text), value);
}

// The messages are compared word for word, so rewording either class's text fails here. They name
// the type without its scope.
void tst_DesignerMetaEnum::messages()
{
    const DesignerMetaEnum e = alignment(QStringLiteral("Qt"));
    QCOMPARE(e.messageToStringFailed(8), QStringLiteral("8 is not a valid enumeration value of 'Alignment'."));
    QCOMPARE(e.messageParseFailed(QStringLiteral("Up")),
             QStringLiteral("'Up' could not be converted to an enumeration value of type 'Alignment'."));
    const DesignerMetaFlags f = options(QStringLiteral("Fmt"));
    QCOMPARE(f.messageParseFailed(QStringLiteral("X|Y")),
             QStringLiteral("'X|Y' could not be converted to a flag value of type 'Options'."));
}

void tst_DesignerMetaEnum::enumValueRecord()
{
    const PropertySheetEnumValue empty;
    QCOMPARE(empty.value, 0);
    QVERIFY(empty.metaEnum.name().isEmpty() && empty.metaEnum.scope().isEmpty());
    QVERIFY(empty.metaEnum.keys().isEmpty());

    const PropertySheetEnumValue v(2, alignment(QStringLiteral("Qt")));
    // The trip through QVariant has to carry the keys as well as the number, so that the result
    // can turn 2 into text by itself.
    const PropertySheetEnumValue back = QVariant::fromValue(v).value<PropertySheetEnumValue>();
    QCOMPARE(back.value, 2);
    QCOMPARE(back.metaEnum.toString(back.value, DesignerMetaEnum::Qualified), QStringLiteral("Qt::AlignRight"));
    // The order of adding, with AlignLeading last, unlike the alphabetical order used for lookups.
    QCOMPARE(back.metaEnum.keys(), (QStringList{ "AlignLeft", "AlignRight", "AlignLeading" }));
}

QTEST_MAIN(tst_DesignerMetaEnum)
#include "tst_designermetaenum.moc"
