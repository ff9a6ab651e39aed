// Runs under the runtime launcher's program name: draws one line and a
// gradient through the drawing library and prints what reached the runtime
// core's trace.
#include "guibridge.h"

#include <cstdio>

int main()
{
    _hmi_color_t red = {255, 0, 0};
    int gc[2] = {0, 0};
    int result = hmi_gui_line(gc, 1, 2, 3, 4, 1, 1, &red);
    hmi_gui_gradellipse(gc, 0, 0, 70000, 10, &red, &red, 2);
    std::printf("result %d\n", result);
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i) {
        char line[256];
        zq_trace_get(ZQ_TRACE_DRAW, i, line, sizeof line);
        std::printf("%s\n", line);
    }
    return 0;
}
