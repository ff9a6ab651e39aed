/*
 * Marks symbols as exported while the library itself is built and imported elsewhere.
 */
#ifndef PANELFORGE4_GLOBAL_H
#define PANELFORGE4_GLOBAL_H

#include <QtCore/qglobal.h>

#if defined(PANELFORGE4_LIBRARY)
#  define PANELFORGE4_EXPORT Q_DECL_EXPORT
#else
#  define PANELFORGE4_EXPORT Q_DECL_IMPORT
#endif

#endif
