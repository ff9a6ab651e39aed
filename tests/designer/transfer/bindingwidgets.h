#ifndef BINDINGWIDGETS_H
#define BINDINGWIDGETS_H

// The widget classes that the binding check's test and fuzz harness give
// the checker: the screen window and "Gauge", a class with one variable
// property ("varname") and one plain text property ("caption").

#include "qhmiwidget.h"
#include "qhmiwindow.h"

namespace bindingwidgets {

class Gauge : public QHmiWidget
{
public:
    Gauge()
    {
        Init();
        addVarProperty(QStringLiteral("varname"), QStringLiteral("Variable"), QStringLiteral("Gauge"), QString(),
                       true);
        addProperty(QStringLiteral("caption"), QStringLiteral("Caption"), QStringLiteral("Gauge"),
                    QStringLiteral("string"), QString(), true);
    }
};

// A fresh widget of the class, or null for any other class.
inline QWidget *makeWidget(const QString &className)
{
    if (className == QLatin1String("window"))
        return new QHmiWindow(nullptr);
    if (className == QLatin1String("Gauge"))
        return new Gauge;
    return nullptr;
}

} // namespace bindingwidgets

#endif // BINDINGWIDGETS_H
