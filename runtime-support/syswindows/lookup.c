/* Look-up of the system windows' functions by window, widget and item. */
#include "syswindows.h"

#include <string.h>

/* Finds a widget's function by joining window, widget and item with underscores and comparing that
   key with each table name until the null-named end entry. The event and property look-ups differ
   just in the table they pass. A null argument, a failed allocation or an unknown key gives NULL. */
hmi_func_t hmi_widget_get_func(const hmi_func_entry_t *table, const char *window, const char *widget,
                               const char *item)
{
    if (!window || !widget || !item)
        return NULL;
    size_t lw = strlen(window), lg = strlen(widget), li = strlen(item);
    /* The 3 extra bytes are two underscores and the NUL. */
    char *key = sys_malloc(lw + lg + li + 3);
    if (!key)
        return NULL;
    memcpy(key, window, lw);
    key[lw] = '_';
    memcpy(key + lw + 1, widget, lg);
    key[lw + 1 + lg] = '_';
    /* Copying li + 1 bytes brings the NUL along. */
    memcpy(key + lw + lg + 2, item, li + 1);

    hmi_func_t found = NULL;
    for (const hmi_func_entry_t *e = table; e && e->name; ++e) {
        if (strcmp(e->name, key) == 0) {
            found = e->func;
            break;
        }
    }
    sys_free(key);
    return found;
}

hmi_func_t hmi_widget_get_event_func(const char *window, const char *widget, const char *event)
{
    return hmi_widget_get_func(event_funcs, window, widget, event);
}

hmi_func_t hmi_widget_get_dyn_prop_func(const char *window, const char *widget, const char *property)
{
    return hmi_widget_get_func(prop_funcs, window, widget, property);
}
