// The bar graph's design-time widget; its preview is drawn by the runtime
// block's own routine, every bar at 40.
#ifndef BARGRAPH_H
#define BARGRAPH_H

#include "symwidget.h"

class BarGraph : public SymbolWidget
{
    Q_OBJECT
public:
    explicit BarGraph(QWidget *parent = nullptr);
    ~BarGraph() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
