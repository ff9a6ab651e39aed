// The exports of a symbol, meter or input widget library besides the
// plug-in instance and metadata that the toolkit's plug-in declaration
// provides.
#ifndef SYMPLUGIN_H
#define SYMPLUGIN_H

#include "wpplugin.h"

// The verification text that loaders of the first plug-in generation ask a
// widget library for: four lines joined by newlines, none at the end.
#define SYM_PLUGIN_VERIFICATION_DATA                                                                  \
    "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.0\ndebug=false\nbuildkey=Windows mingw release full-config"

// module_init calls `registrar` and returns 1, module_exit does nothing
// (WP_RUNTIME_EXPORTS), and qt_plugin_query_verification_data returns the
// verification text.
#define SYM_RUNTIME_EXPORTS(registrar)                                                                \
    WP_RUNTIME_EXPORTS(registrar)                                                                     \
    extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data(void)                      \
    {                                                                                                 \
        return SYM_PLUGIN_VERIFICATION_DATA;                                                          \
    }

#endif
