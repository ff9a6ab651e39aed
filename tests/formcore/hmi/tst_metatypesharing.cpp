/*
 * Loads the plug-in once, then passes QHmiProperty values in both directions and checks them in
 * the test executable. The plug-in has to load first, because the later tests use m_source without
 * a null check; Qt Test runs none of them when initTestCase fails.
 */
#include "plugin/hmivaluesource.h"
#include "qhmiproperty.h"
#include "qhmiwidget.h"

#include <QtTest>
#include <QPluginLoader>

// HMI property values cross library borders: a value made inside a plug-in
// reads back in the core and the other way round, and the binding made in
// the plug-in is released in the core.
class tst_MetaTypeSharing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void valueFromPlugin();
    void widgetDecoratedByPlugin();
    void valueIntoPlugin();

private:
    HmiValueSource *m_source = nullptr;
};

void tst_MetaTypeSharing::initTestCase()
{
    // The loader is local, but its destructor does not unload the library, so m_source stays valid
    // after this function returns.
    QPluginLoader loader(QStringLiteral(HMIVALUESOURCE_PATH));
    QObject *instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    m_source = qobject_cast<HmiValueSource *>(instance);
    QVERIFY(m_source);
}

void tst_MetaTypeSharing::valueFromPlugin()
{
    QCOMPARE(m_source->metaTypeId(), qMetaTypeId<QHmiProperty>());
    QCOMPARE(m_source->metaTypeId(), qHmiPropertyMetaTypeId());

    QVariant v = m_source->makeProperty();
    QCOMPARE(v.typeId(), qHmiPropertyMetaTypeId());
    QVERIFY(v.canConvert<QHmiProperty>());
    QHmiProperty p = v.value<QHmiProperty>();
    QCOMPARE(p.name, QStringLiteral("bkcolor"));
    QCOMPARE(p.value, QVariant(QColor(1, 2, 3)));
    auto *binding = p.dynProperty.as<QHmiDynDigitColorProperty>();
    QVERIFY(binding);
    QCOMPARE(binding->source, QStringLiteral("alarm"));

    // The variant and p both hold the binding, so both are cleared before the guarded pointer may
    // read null.
    QPointer<QHmiDynProperty> watched = binding;
    v = QVariant();
    p = QHmiProperty();
    QVERIFY(!watched);
}

void tst_MetaTypeSharing::widgetDecoratedByPlugin()
{
    // Declared outside the block so that it can be read once the widget and the copy in level are
    // gone.
    QPointer<QHmiDynProperty> watched;
    {
        QHmiWidget w;
        m_source->decorate(&w);
        QHmiProperty level;
        QVERIFY(w.getHmiProperty("level", level));
        QCOMPARE(level.value, QVariant(7u));
        QCOMPARE(level.length, 0);
        QVERIFY(level.dynProperty);
        QCOMPARE(level.dynProperty->expression, QStringLiteral("tank.level"));
        watched = level.dynProperty.data();
    }
    QVERIFY(!watched);
}

void tst_MetaTypeSharing::valueIntoPlugin()
{
    const QHmiProperty p("left", "Left", "Basic", "short", QVariant(3), true);
    QCOMPARE(m_source->nameOf(QVariant::fromValue(p)), QStringLiteral("left"));
    // An int cannot be converted to QHmiProperty, so the plug-in answers with an empty name.
    QCOMPARE(m_source->nameOf(QVariant(3)), QString());
}

QTEST_MAIN(tst_MetaTypeSharing)
#include "tst_metatypesharing.moc"
