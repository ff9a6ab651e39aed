#ifndef QTGRADIENTUTILS_H
#define QTGRADIENTUTILS_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QGradient>

class QtGradientManager;

// Text forms of gradients: the XML of a whole gradient store and the
// style-sheet fill function of one gradient.
class PANELFORGE4_EXPORT QtGradientUtils
{
public:
    static QString saveGradientsToXml(QtGradientManager *manager);
    static void restoreGradientsFromXml(QtGradientManager *manager, const QString &xml);

    // The user's gradient file: home folder, ".zqdev", "gradients.xml".
    static QString userGradientsPath();
    // Fills the store from the file at path (decoded as UTF-8). When the
    // file cannot be read, the built-in set is restored instead. Returns
    // false when the file exists but is not a gradient document, so that a
    // caller can keep it from being overwritten by the fallback set.
    static bool restoreGradientsFromFile(QtGradientManager *manager, const QString &path);
    // Writes the store to path as UTF-8, creating the folder when missing.
    // The file is replaced whole or not at all.
    static bool saveGradientsToFile(QtGradientManager *manager, const QString &path,
                                    QString *errorMessage = nullptr);

    static QStringList styleSheetParameters(const QGradient &gradient);
    static QString styleSheetFillName(const QGradient &gradient);
    static QString styleSheetText(const QGradient &gradient);
};

#endif
