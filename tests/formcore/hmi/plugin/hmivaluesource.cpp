/*
 * Builds HMI property values inside a separately loaded library, so that a host program can check
 * that values, bindings and meta-type ids mean the same on both sides. Bindings are allocated here
 * and handed to the reference in the property, which then carries them out to the caller.
 */
#include "hmivaluesource.h"

#include "qhmiproperty.h"
#include "qhmiwidget.h"

class HmiValueSourcePlugin : public QObject, public HmiValueSource
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HmiValueSource_iid)
    Q_INTERFACES(HmiValueSource)
public:
    QVariant makeProperty() const override
    {
        QHmiProperty p("bkcolor", "Background", "Colours", "ulong", QVariant(QColor(1, 2, 3)), true);
        auto *binding = new QHmiDynDigitColorProperty;
        binding->type = QStringLiteral("color_digit");
        binding->source = QStringLiteral("alarm");
        p.dynProperty = binding;
        return QVariant::fromValue(p);
    }

    void decorate(QHmiWidget *widget) const override
    {
        widget->addProperty("level", "Level", "Plug-in", "ushort", QVariant(7), true);
        QHmiProperty p;
        // The property is read out, given its binding and stored back, since the addProperty call
        // passes no binding.
        widget->getHmiProperty("level", p);
        p.dynProperty = new QHmiDynProperty;
        p.dynProperty->expression = QStringLiteral("tank.level");
        widget->setHmiProperty("level", p);
    }

    int metaTypeId() const override { return qMetaTypeId<QHmiProperty>(); }

    QString nameOf(const QVariant &value) const override
    {
        return value.canConvert<QHmiProperty>() ? value.value<QHmiProperty>().name : QString();
    }
};

#include "hmivaluesource.moc"
