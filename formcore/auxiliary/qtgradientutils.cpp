/*
 * Turns a gradient store into XML and back, and a single gradient into a style-sheet fill. Saving
 * walks the manager's map and builds one element per gradient, with the stops as children and the
 * geometry as attributes; restoring reads the same words and attributes and hands each result to
 * addGradient(). Both directions share the word tables, so a word changed there changes the file
 * format. The file functions add UTF-8 conversion, folder creation and the fallback to the
 * built-in set. Manager pointers are used unchecked and must not be null.
 */
#include "qtgradientutils.h"
#include "qtgradientmanager.h"
#include "wholefile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>
#include <QtXml/QDomElement>

namespace {

const char builtInGradients[] = ":/quillsoft/designer/defaultgradients.xml";

QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

// Words of the gradient XML for the toolkit's enumeration values. The first
// entry of each table is the word written for, and the value read from,
// anything the table does not list.
struct EnumWord
{
    int value;
    const char *word;
};

// NoGradient must stay first: a type word that is not listed then reads as no type, and
// gradientFromDom() keeps its default linear gradient.
const EnumWord typeWords[] = {{QGradient::NoGradient, "NoGradient"},
                              {QGradient::LinearGradient, "LinearGradient"},
                              {QGradient::RadialGradient, "RadialGradient"},
                              {QGradient::ConicalGradient, "ConicalGradient"}};
const EnumWord spreadWords[] = {{QGradient::PadSpread, "PadSpread"},
                                {QGradient::RepeatSpread, "RepeatSpread"},
                                {QGradient::ReflectSpread, "ReflectSpread"}};
const EnumWord coordinateModeWords[] = {{QGradient::StretchToDeviceMode, "StretchToDeviceMode"},
                                        {QGradient::LogicalMode, "LogicalMode"},
                                        {QGradient::ObjectBoundingMode, "ObjectBoundingMode"}};

template <std::size_t N>
QString wordOf(const EnumWord (&table)[N], int value)
{
    for (const EnumWord &entry : table) {
        if (entry.value == value)
            return QLatin1String(entry.word);
    }
    return QLatin1String(table[0].word);
}

template <std::size_t N>
int valueOf(const EnumWord (&table)[N], const QString &word)
{
    for (const EnumWord &entry : table) {
        if (word == QLatin1String(entry.word))
            return entry.value;
    }
    return table[0].value;
}

qreal realAttribute(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name)).toDouble();
}

int intAttribute(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name)).toInt();
}

// The element is created by doc but not yet placed in it; the caller must append it, or it is
// absent from the output. A NoGradient value gets its stops but no geometry.
QDomElement gradientToDom(const QGradient &gradient, QDomDocument &doc)
{
    QDomElement data = doc.createElement(QStringLiteral("gradientData"));
    const QGradient::Type type = gradient.type();
    data.setAttribute(QStringLiteral("type"), wordOf(typeWords, type));
    data.setAttribute(QStringLiteral("spread"), wordOf(spreadWords, gradient.spread()));
    data.setAttribute(QStringLiteral("coordinateMode"), wordOf(coordinateModeWords, gradient.coordinateMode()));

    const QGradientStops stops = gradient.stops();
    for (const QGradientStop &stop : stops) {
        QDomElement stopElement = doc.createElement(QStringLiteral("stopData"));
        stopElement.setAttribute(QStringLiteral("position"), number(stop.first));
        QDomElement colorElement = doc.createElement(QStringLiteral("colorData"));
        // red() to alpha() give 0 to 255 whatever colour model the colour was made in, and
        // gradientFromDom() expects that range.
        const QColor color = stop.second;
        colorElement.setAttribute(QStringLiteral("r"), QString::number(color.red()));
        colorElement.setAttribute(QStringLiteral("g"), QString::number(color.green()));
        colorElement.setAttribute(QStringLiteral("b"), QString::number(color.blue()));
        colorElement.setAttribute(QStringLiteral("a"), QString::number(color.alpha()));
        stopElement.appendChild(colorElement);
        data.appendChild(stopElement);
    }

    // The manager stores plain QGradient values. The casts can still read the geometry because
    // QGradient itself holds it and the subclasses only add accessors. The type test must match
    // the cast, as the three kinds share the same storage.
    if (type == QGradient::LinearGradient) {
        const auto &g = static_cast<const QLinearGradient &>(gradient);
        data.setAttribute(QStringLiteral("startX"), number(g.start().x()));
        data.setAttribute(QStringLiteral("startY"), number(g.start().y()));
        data.setAttribute(QStringLiteral("endX"), number(g.finalStop().x()));
        data.setAttribute(QStringLiteral("endY"), number(g.finalStop().y()));
    } else if (type == QGradient::RadialGradient) {
        const auto &g = static_cast<const QRadialGradient &>(gradient);
        data.setAttribute(QStringLiteral("centerX"), number(g.center().x()));
        data.setAttribute(QStringLiteral("centerY"), number(g.center().y()));
        data.setAttribute(QStringLiteral("focalX"), number(g.focalPoint().x()));
        data.setAttribute(QStringLiteral("focalY"), number(g.focalPoint().y()));
        data.setAttribute(QStringLiteral("radius"), number(g.radius()));
    } else if (type == QGradient::ConicalGradient) {
        const auto &g = static_cast<const QConicalGradient &>(gradient);
        data.setAttribute(QStringLiteral("centerX"), number(g.center().x()));
        data.setAttribute(QStringLiteral("centerY"), number(g.center().y()));
        data.setAttribute(QStringLiteral("angle"), number(g.angle()));
    }
    return data;
}

QGradient gradientFromDom(const QDomElement &data)
{
    const auto type = QGradient::Type(valueOf(typeWords, data.attribute(QStringLiteral("type"))));
    const auto spread = QGradient::Spread(valueOf(spreadWords, data.attribute(QStringLiteral("spread"))));
    const auto mode = QGradient::CoordinateMode(
        valueOf(coordinateModeWords, data.attribute(QStringLiteral("coordinateMode"))));

    // Assigning a subclass to this plain QGradient keeps its type and geometry, which the base
    // class holds. For NoGradient the default linear gradient stays.
    QGradient gradient = QLinearGradient();
    if (type == QGradient::LinearGradient) {
        QLinearGradient g;
        g.setStart(realAttribute(data, "startX"), realAttribute(data, "startY"));
        g.setFinalStop(realAttribute(data, "endX"), realAttribute(data, "endY"));
        gradient = g;
    } else if (type == QGradient::RadialGradient) {
        // This constructor takes the radius between the centre and the focal point, unlike the
        // order in which gradientToDom() writes the attributes.
        gradient = QRadialGradient(QPointF(realAttribute(data, "centerX"), realAttribute(data, "centerY")),
                                   realAttribute(data, "radius"),
                                   QPointF(realAttribute(data, "focalX"), realAttribute(data, "focalY")));
    } else if (type == QGradient::ConicalGradient) {
        gradient = QConicalGradient(realAttribute(data, "centerX"), realAttribute(data, "centerY"),
                                    realAttribute(data, "angle"));
    }

    for (QDomElement child = data.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("stopData")) {
            const qreal position = realAttribute(child, "position");
            // Only the first child node counts. setContent() drops text made of white space alone,
            // so the indentation written by toString() does not get in front of it. If the node is
            // not a colorData element, the stop gets a default QColor.
            const QDomElement colorElement = child.firstChild().toElement();
            QColor color;
            if (colorElement.tagName() == QLatin1String("colorData")) {
                color = QColor(intAttribute(colorElement, "r"), intAttribute(colorElement, "g"),
                               intAttribute(colorElement, "b"), intAttribute(colorElement, "a"));
            }
            // setColorAt() keeps the stops sorted and replaces a stop at an equal position, so the
            // order of the elements matters only for duplicates, where the last one wins.
            // Positions outside 0 to 1 are refused.
            gradient.setColorAt(position, color);
        } else {
            gradient.setColorAt(0, QColor());
        }
    }

    // Must follow the branches above, since each of them assigns a whole new gradient and would
    // reset the spread and the mode.
    gradient.setSpread(spread);
    gradient.setCoordinateMode(mode);
    return gradient;
}

bool parseGradientDocument(const QString &xml, QDomDocument *doc)
{
    // setContent() returns either a bool or a result object that converts only explicitly,
    // depending on the toolkit version; the cast serves both. Success means well-formed XML,
    // whatever the root element is called.
    return static_cast<bool>(doc->setContent(xml));
}

// Adds to the store without emptying it, so callers clear it first. Names pass through
// makeUniqueName(): of two entries called "Red", the second is stored as "Red1" if that is free.
// An entry whose first child element is not gradientData becomes a default linear gradient.
void restoreFromDocument(QtGradientManager *manager, const QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    for (QDomElement entry = root.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        const QString name = entry.attribute(QStringLiteral("name"));
        const QDomElement data = entry.firstChildElement();
        QGradient gradient = QLinearGradient();
        if (data.tagName() == QLatin1String("gradientData"))
            gradient = gradientFromDom(data);
        manager->addGradient(name, gradient);
    }
}

} // namespace

QString QtGradientUtils::saveGradientsToXml(QtGradientManager *manager)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("gradients"));
    doc.appendChild(root);
    const QMap<QString, QGradient> gradients = manager->gradients();
    for (auto it = gradients.constBegin(); it != gradients.constEnd(); ++it) {
        QDomElement entry = doc.createElement(QStringLiteral("gradient"));
        entry.setAttribute(QStringLiteral("name"), it.key());
        entry.appendChild(gradientToDom(it.value(), doc));
        root.appendChild(entry);
    }
    return doc.toString(1);
}

void QtGradientUtils::restoreGradientsFromXml(QtGradientManager *manager, const QString &xml)
{
    // The store is cleared before parsing, so text that is not XML leaves it empty.
    // restoreGradientsFromFile() parses the user's file first and clears only on success.
    manager->clear();
    QDomDocument doc;
    if (!parseGradientDocument(xml, &doc))
        return;
    restoreFromDocument(manager, doc);
}

QString QtGradientUtils::userGradientsPath()
{
    return QDir::toNativeSeparators(QDir::homePath() + QLatin1String("/.zqdev/gradients.xml"));
}

bool QtGradientUtils::restoreGradientsFromFile(QtGradientManager *manager, const QString &path)
{
    bool userFileBroken = false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QDomDocument doc;
        if (parseGradientDocument(QString::fromUtf8(file.readAll()), &doc)) {
            manager->clear();
            restoreFromDocument(manager, doc);
            return true;
        }
        qWarning() << "QtGradientUtils: the gradient file" << path
                   << "is not a gradient document; the built-in gradients are used instead.";
        userFileBroken = true;
    }
    QFile builtIn(QString::fromLatin1(builtInGradients));
    if (builtIn.open(QIODevice::ReadOnly))
        restoreGradientsFromXml(manager, QString::fromUtf8(builtIn.readAll()));
    else
        manager->clear();
    // True also when the file could not be opened and the fallback ran; only text that was read
    // but failed to parse gives false.
    return !userFileBroken;
}

bool QtGradientUtils::saveGradientsToFile(QtGradientManager *manager, const QString &path,
                                          QString *errorMessage)
{
    const QFileInfo info(path);
    // mkpath() creates missing parent folders too and succeeds when the folder already exists, so
    // an existing folder does not end up in this branch.
    if (!QDir().mkpath(info.absolutePath())) {
        if (errorMessage)
            *errorMessage = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    return WholeFile::write(path, saveGradientsToXml(manager).toUtf8(), errorMessage) == WholeFile::Written;
}

// Gives the parameters without the stops, which styleSheetText() adds. A linear gradient from (0,
// 0) to (1, 0.5) with PadSpread gives spread:pad, x1:0, y1:0, x2:1, y2:0.5. Conical gradients get
// no spread, as they run full circle and leave no area outside to fill.
QStringList QtGradientUtils::styleSheetParameters(const QGradient &gradient)
{
    QStringList result;
    const QGradient::Type type = gradient.type();
    if (type != QGradient::ConicalGradient) {
        QString spread;
        switch (gradient.spread()) {
        case QGradient::PadSpread:
            spread = QStringLiteral("pad");
            break;
        case QGradient::ReflectSpread:
            spread = QStringLiteral("reflect");
            break;
        case QGradient::RepeatSpread:
            spread = QStringLiteral("repeat");
            break;
        default:
            qWarning() << "QtGradientUtils::styleSheetParameters(): gradient spread"
                       << int(gradient.spread()) << "not supported!";
            break;
        }
        result << QLatin1String("spread:") + spread;
    }

    switch (type) {
    case QGradient::LinearGradient: {
        const auto &g = static_cast<const QLinearGradient &>(gradient);
        result << QLatin1String("x1:") + number(g.start().x())
               << QLatin1String("y1:") + number(g.start().y())
               << QLatin1String("x2:") + number(g.finalStop().x())
               << QLatin1String("y2:") + number(g.finalStop().y());
        break;
    }
    case QGradient::RadialGradient: {
        const auto &g = static_cast<const QRadialGradient &>(gradient);
        result << QLatin1String("cx:") + number(g.center().x())
               << QLatin1String("cy:") + number(g.center().y())
               << QLatin1String("radius:") + number(g.radius())
               << QLatin1String("fx:") + number(g.focalPoint().x())
               << QLatin1String("fy:") + number(g.focalPoint().y());
        break;
    }
    case QGradient::ConicalGradient: {
        const auto &g = static_cast<const QConicalGradient &>(gradient);
        result << QLatin1String("cx:") + number(g.center().x())
               << QLatin1String("cy:") + number(g.center().y())
               << QLatin1String("angle:") + number(g.angle());
        break;
    }
    default:
        qWarning() << "QtGradientUtils::styleSheetParameters(): gradient type" << int(type) << "not supported!";
        break;
    }
    return result;
}

QString QtGradientUtils::styleSheetFillName(const QGradient &gradient)
{
    switch (gradient.type()) {
    case QGradient::LinearGradient:
        return QStringLiteral("qlineargradient");
    case QGradient::RadialGradient:
        return QStringLiteral("qradialgradient");
    case QGradient::ConicalGradient:
        return QStringLiteral("qconicalgradient");
    default:
        qWarning() << "QtGradientUtils::styleSheetFillName(): gradient type" << int(gradient.type())
                   << "not supported!";
        return QString();
    }
}

QString QtGradientUtils::styleSheetText(const QGradient &gradient)
{
    QStringList entries = styleSheetParameters(gradient);
    const QGradientStops stops = gradient.stops();
    for (const QGradientStop &stop : stops) {
        const QColor color = stop.second;
        // Each arg() fills the lowest marker left, so the calls must stay in the order of the
        // numbers. Alpha goes out as 0 to 255: half-transparent red at 0.5 gives stop:0.5
        // rgba(255, 0, 0, 128).
        entries << QStringLiteral("stop:%1 rgba(%2, %3, %4, %5)")
                       .arg(number(stop.first))
                       .arg(color.red())
                       .arg(color.green())
                       .arg(color.blue())
                       .arg(color.alpha());
    }
    return styleSheetFillName(gradient) + QLatin1Char('(') + entries.join(QLatin1String(", ")) + QLatin1Char(')');
}
